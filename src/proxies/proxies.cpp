// Placeholder unit so the library always has a source.
namespace wexo_proxies_unit {}
