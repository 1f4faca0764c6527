class TA
Get(): packet
class TA
