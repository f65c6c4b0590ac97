"""The regression engine of the program, recomputed one operation at a time
in its order with the exact arithmetic of arithmetic.py.

It shares no code with the program. A data set is a list of rows (x1, y,
x2, x3, x4) in file column order, every value a stored single; the columns
a model does not read are 0.
"""

from fractions import Fraction

from reference.arithmetic import S, add, div, mul, sqrt, sub

# ---------------------------------------------------------------------------
# The data.


def column(rows, name):
    index = {"x1": 0, "y": 1, "x2": 2, "x3": 3, "x4": 4}[name]
    return [r[index] for r in rows]


def xs(rows, k):
    return [column(rows, "x%d" % j) for j in range(1, k + 1)]


# ---------------------------------------------------------------------------
# Sums and normal equations.

def normal_equations(rows, k):
    n = len(rows)
    x = xs(rows, k)
    y = column(rows, "y")
    sx = [Fraction(0)] * k
    sxx = [[Fraction(0)] * k for _ in range(k)]
    sy = Fraction(0)
    sxy = [Fraction(0)] * k
    for i in range(n):
        for j in range(k):
            sx[j] = S(add(x[j][i], sx[j]))
            for l in range(j, k):
                sxx[j][l] = S(add(mul(x[j][i], x[l][i]), sxx[j][l]))
            sxy[j] = S(add(mul(x[j][i], y[i]), sxy[j]))
        sy = S(add(y[i], sy))
    m = k + 1
    a = [[Fraction(0)] * m for _ in range(m)]
    a[0][0] = S(n)
    for j in range(k):
        a[0][j + 1] = a[j + 1][0] = sx[j]
        for l in range(j, k):
            a[j + 1][l + 1] = a[l + 1][j + 1] = sxx[j][l]
    r = [sy] + sxy
    return a, r


# ---------------------------------------------------------------------------
# Solvers, with a(i,j) numbered from 1.

def cramer3(A, R):
    def a(i, j):
        return A[i - 1][j - 1]

    def r(i):
        return R[i - 1]

    def triple(p, q, s):
        return mul(mul(p, q), s)

    d = triple(a(1, 1), a(2, 2), a(3, 3))
    d = add(d, triple(a(1, 2), a(2, 3), a(3, 1)))
    d = add(d, triple(a(1, 3), a(3, 2), a(2, 1)))
    d = sub(d, triple(a(1, 1), a(2, 3), a(3, 2)))
    d = sub(d, triple(a(2, 1), a(1, 2), a(3, 3)))
    d = sub(d, triple(a(3, 1), a(2, 2), a(1, 3)))
    D = S(d)

    def minor(p, q, s, t):  # p*q - s*t
        return sub(mul(p, q), mul(s, t))

    d1 = mul(minor(a(2, 2), a(3, 3), a(2, 3), a(3, 2)), r(1))
    d1 = sub(d1, mul(minor(a(1, 2), a(3, 3), a(1, 3), a(3, 2)), r(2)))
    d1 = add(d1, mul(minor(a(1, 2), a(2, 3), a(1, 3), a(2, 2)), r(3)))
    D1 = S(d1)
    d2 = mul(minor(a(2, 3), a(3, 1), a(2, 1), a(3, 3)), r(1))
    d2 = add(d2, mul(minor(a(1, 1), a(3, 3), a(1, 3), a(3, 1)), r(2)))
    d2 = add(d2, mul(minor(a(1, 3), a(2, 1), a(1, 1), a(2, 3)), r(3)))
    D2 = S(d2)
    d3 = mul(minor(a(1, 2), a(3, 1), a(1, 1), a(3, 2)), r(2))
    d3 = add(d3, mul(minor(a(2, 1), a(3, 2), a(3, 1), a(2, 2)), r(1)))
    d3 = add(d3, mul(minor(a(1, 1), a(2, 2), a(2, 1), a(1, 2)), r(3)))
    D3 = S(d3)
    return [S(div(D1, D)), S(div(D2, D)), S(div(D3, D))]


def gauss_jordan(A, R):
    m = len(R)
    W = [row[:] for row in A]
    v = R[:]
    for p in range(m):
        P = W[p][p]
        for j in range(m):
            W[p][j] = S(div(W[p][j], P))
        v[p] = S(div(v[p], P))
        for i in range(m):
            if i == p:
                continue
            F = W[i][p]
            for j in range(m):
                W[i][j] = S(sub(W[i][j], mul(W[p][j], F)))
            v[i] = S(sub(v[i], mul(v[p], F)))
    return v[:]


def invert(A, messages, det_in_single=False):
    """Gauss-Jordan with partial pivoting; returns (inverse, det). det is
    kept unrounded at the extended precision; the message is written
    exactly when a pivot is zero. det_in_single rounds det to single at
    every step instead (for --large)."""
    N = len(A)
    A = [row[:] for row in A]
    Ainv = [[Fraction(1 if i == j else 0) for j in range(N)] for i in range(N)]
    det = Fraction(1)
    for p in range(N):
        L = p
        for i in range(p, N):
            if abs(A[i][p]) > abs(A[L][p]):
                L = i
        if L != p:
            Ainv[p], Ainv[L] = Ainv[L], Ainv[p]
            for j in range(p, N):
                A[p][j], A[L][j] = A[L][j], A[p][j]
        P = A[p][p]
        det = mul(det, P)
        if det_in_single:
            det = S(det)
        if P == 0:
            messages.append("UNFORTUNATELY: ZERO DETERMINANT!")
        for j in range(N):
            Ainv[p][j] = S(div(Ainv[p][j], P))
            if j >= p:
                A[p][j] = S(div(A[p][j], P))
        for i in range(N):
            if i == p:
                continue
            F = A[i][p]
            for j in range(N):
                Ainv[i][j] = S(sub(Ainv[i][j], mul(Ainv[p][j], F)))
                A[i][j] = S(sub(A[i][j], mul(A[p][j], F)))
    return Ainv, det


# ---------------------------------------------------------------------------
# Fit statistics.

MODELS = {
    # k: (divisor of the regression sum in F, residual df offset)
    2: (Fraction(2), 3),
    3: (Fraction(3), 4),
    4: (Fraction(4), 5),
}


def running_mean(values, n):
    mean = Fraction(0)
    for v in values:
        mean = S(add(div(v, n), mean))
    return mean


def fitted(x, b, k, i):
    f = add(mul(x[0][i], b[1]), mul(x[1][i], b[2]))
    for j in range(2, k):
        f = add(f, mul(x[j][i], b[j + 1]))
    return add(f, b[0])


def residual(x, y, b, k, i):
    r = y[i]
    for j in range(k):
        r = sub(r, mul(x[j][i], b[j + 1]))
    return sub(r, b[0])


def regression(rows, k, messages=None):
    """Everything the program computes for one data set, as a dict of
    stored singles; raises Stop where the program stops. The messages the
    program writes on the way (a zero determinant of the inversion) are
    appended to messages, when given, as they are written."""
    n = len(rows)
    out = {"messages": [] if messages is None else messages}
    a, r = normal_equations(rows, k)
    b = cramer3(a, r) if k == 2 else gauss_jordan(a, r)
    out["b"] = b
    c, offset = MODELS[k]
    df = n - offset
    x = xs(rows, k)
    y = column(rows, "y")

    y_mean = running_mean(y, n)
    ss_reg = Fraction(0)
    ss_res = Fraction(0)
    for i in range(n):
        f = fitted(x, b, k, i)
        fs = S(f)
        d = sub(f, y_mean)
        ss_reg = S(add(mul(d, d), ss_reg))
        e = sub(y[i], fs)
        ss_res = S(add(mul(e, e), ss_res))
    f_value = S(div(div(ss_reg, c), div(ss_res, df)))
    ss_total = S(add(ss_reg, ss_res))
    multiple_r = S(sqrt(div(ss_reg, add(ss_reg, ss_res))))
    adjusted = S(sub(1, div(mul(sub(1, div(ss_reg, ss_total)), n - 1), df)))
    out.update(fValue=f_value, multipleR=multiple_r, adjustedRSquared=adjusted)

    t = [None] * (k + 1)
    if k == 2:
        x1_mean = running_mean(x[0], n)
        x2_mean = running_mean(x[1], n)
        cx1x1 = cyy = cx2x2 = cx1y = cx2y = Fraction(0)
        for i in range(n):
            d1 = sub(x[0][i], x1_mean)
            dy = sub(y[i], y_mean)
            d2 = sub(x[1][i], x2_mean)
            cx1x1 = S(add(mul(d1, d1), cx1x1))
            cyy = S(add(mul(dy, dy), cyy))
            cx2x2 = S(add(mul(d2, d2), cx2x2))
            cx1y = S(add(mul(d1, dy), cx1y))
            cx2y = S(add(mul(dy, d2), cx2y))
        corr1 = S(div(cx1y, sqrt(mul(cx1x1, cyy))))
        corr2 = S(div(cx2y, sqrt(mul(cyy, cx2x2))))
        rr = mul(multiple_r, multiple_r)
        radicands = []
        for j, other in ((1, corr2), (2, corr1)):
            q = div(mul(sub(rr, mul(other, other)), df), sub(1, rr))
            radicands.append(q)
            if q < 0:
                t[j] = Fraction(0)
            else:
                root = sqrt(q)
                t[j] = S(-root if b[j] < 0 else root)
        out["radicands"] = radicands
    else:
        inverse, _ = invert(a, out["messages"])
        se = [None] * (k + 1)
        for j in range(1, k + 1):
            se[j] = S(sqrt(div(mul(inverse[j][j], ss_res), df)))
        for j in range(1, k + 1):
            t[j] = S(div(b[j], se[j]))
    out["t"] = t

    out["rSquared"] = S(mul(multiple_r, multiple_r))
    out["residualSd"] = S(sqrt(div(ss_res, df)))
    out["rows"] = {}
    for i in sorted({0, n // 2, n - 1}):
        out["rows"][i + 1] = (S(fitted(x, b, k, i)), S(residual(x, y, b, k, i)))
    return out
