served by TAOtherRule
class TA
Get(): packet
