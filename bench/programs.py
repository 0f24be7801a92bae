# The ordinary programs of ProgramsBench.cpp, the same algorithms in Python under the same
# names. Prints the best of 20 runs of each in one process, as the benchmark reports its
# runs, so that the two can be set side by side:
#   python3 bench/programs.py
#   build/bench/tarsel_bench --benchmark_filter=OrdinaryProgram
import math
import time


def fib(n):
    return n if n < 2 else fib(n - 1) + fib(n - 2)


def steps(n):
    s = 0
    while n > 1:
        s = s + 1
        n = n * 3 + 1 if n % 2 else n / 2
    return s


def g(a, b):
    while b > 0:
        a, b = b, a % b
    return a


def nsqrt(a):
    x = a
    for _ in range(20):
        x = (x + a / x) / 2
    return x


def du(a, b):
    while True:
        a, b = a + 1, b + 1
        if b >= 10000:
            return a, b


def h(a, b):
    return a * a + b * b


def global_list():
    global L
    L = []
    for k in range(1, 2001):
        L = L + [k]
    return len(L)


def lsum(l):
    s = 0
    for k in range(1, len(l) + 1):
        s = s + l[k - 1]
    return s


big = list(range(1, 2001))


def strings():
    s = ""
    for k in range(1, 2001):
        s = s + str(k)
    return len(s)


def vector():
    v = [0, 0, 0]
    for k in range(1, 5001):
        v = [a + c * k for a, c in zip(v, (1, 2, 3))]
    return math.hypot(*v)


PROGRAMS = {
    "Fib": (lambda: fib(20), 6765),
    "Collatz": (lambda: sum(steps(k) for k in range(1, 3001)), 215063),
    "Gcd": (lambda: sum(g(x, y) for x in range(1, 61) for y in range(1, 61)), 10160),
    "Newton": (lambda: sum(nsqrt(k) for k in range(1, 1001)), 21097.455887480734),
    "StackArguments": (lambda: du(0, 0)[1], 10000),
    "StackProgram": (lambda: sum(h(k, k) for k in range(1, 10001)), 666766670000),
    "IfteOnReals": (lambda: sum(k if k % 3 == 0 else 0 for k in range(1, 10001)), 16668333),
    "IfteOfPrograms": (
        lambda: sum((lambda: k)() if k % 3 == 0 else (lambda: 0)() for k in range(1, 10001)),
        16668333,
    ),
    "IfThenElse": (lambda: sum(k if k % 3 == 0 else 0 for k in range(1, 10001)), 16668333),
    "GlobalList": (global_list, 2000),
    "LocalList": (lambda: lsum(big), 2001000),
    "Strings": (strings, 6893),
    "Complex": (lambda: sum((1 + 2j) * k for k in range(1, 5001)).real, 12502500),
    "Vector": (vector, 46780071.4781412),
}

for name, (run, result) in PROGRAMS.items():
    best = float("inf")
    for _ in range(20):
        start = time.perf_counter()
        value = run()
        best = min(best, time.perf_counter() - start)
        assert math.isclose(value, result, rel_tol=1e-9), (name, value)
    print(f"OrdinaryProgram/{name} in CPython: {best * 1000:.3f} ms (best of 20)")
