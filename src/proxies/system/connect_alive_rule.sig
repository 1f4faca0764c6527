# Keep-alive ping of the pooled connections.
class TConnectAliveRule
CheckSum(a: int32; b: int32): int32
