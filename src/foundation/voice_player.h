// Playing the wave files of voice prompts. The program plays through Qt
// Multimedia; tests install a player that records what it was asked to play.
#pragma once
#include <QString>
#include <memory>

class TVoicePlayer {
 public:
  virtual ~TVoicePlayer() = default;
  // Plays the wave file to its end. Answers false when it could not be played.
  virtual bool PlayWave(const QString& fileName) = 0;
};

// The player of the process (the Qt Multimedia one unless another was set).
std::shared_ptr<TVoicePlayer> VoicePlayer();
// Replaces the player of the process; nullptr restores the Qt Multimedia one.
void SetVoicePlayer(std::shared_ptr<TVoicePlayer> player);
