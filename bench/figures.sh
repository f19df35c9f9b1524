# The arithmetic of the benchmark scripts' tables. Source it; it defines
# functions only.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# "met" when the ratio of the first two is at most the third.
verdict() { awk -v a="$1" -v b="$2" -v goal="$3" 'BEGIN { print (sprintf("%.2f", a / b) + 0 <= goal ? "met" : "NOT MET") }'; }
