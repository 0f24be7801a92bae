# The eight queens of QueensBench.cpp, the same algorithm in Python: global variables for
# the board and the count, a while loop in safe, a for loop and one recursive call per row
# in place. Prints the best of 20 runs in one process, as the benchmark reports its runs,
# so that the two can be set side by side:
#   python3 bench/queens.py
#   build/bench/tarsel_bench --benchmark_filter=EightQueens
import time


def safe(r, c):
    ok, j = 1, 1
    while ok and j < r:
        if b[j - 1] == c or abs(b[j - 1] - c) == r - j:
            ok = 0
        j = j + 1
    return ok


def place(r):
    global n
    if r > 8:
        n = n + 1
    else:
        for c in range(1, 9):
            if safe(r, c):
                b[r - 1] = c
                place(r + 1)


best = float("inf")
for _ in range(20):
    b = [0] * 8
    n = 0
    start = time.perf_counter()
    place(1)
    best = min(best, time.perf_counter() - start)
    assert n == 92, n
print(f"EightQueens in CPython: {best * 1000:.2f} ms (best of 20)")
