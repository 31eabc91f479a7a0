# Independent evaluation of the point interpolator (Akima pieces, appended
# ends, clamp) with numpy; its output is the table of PointInterpolator_test.cpp.
import numpy as np
x = np.array([0.05, 0.10, 0.15, 0.20, 0.25, 0.30, 0.40])
y = np.array([100.0, 120.0, 128.0, 133.0, 150.0, 152.0, 170.0])
# kept points 1..K, then two appended on the last segment's line, 0 = guard
K = len(x)
X = np.zeros(K + 3); Y = np.zeros(K + 3)
X[1:K+1] = x; Y[1:K+1] = y
dx, dy = x[-1] - x[-2], y[-1] - y[-2]
X[K+1], Y[K+1] = x[-1] + dx, y[-1] + dy
X[K+2], Y[K+2] = x[-1] + 2*dx, y[-1] + 2*dy
X[0], Y[0] = 2*x[0] - x[1], 0.0
c = K + 2
s = np.zeros(c + 4)
for i in range(3, c + 2):
    s[i] = (Y[i-1] - Y[i-2]) / (X[i-1] - X[i-2])
s[c+2] = 2*s[c+1] - s[c]; s[c+3] = 2*s[c+2] - s[c+1]
s[2] = 2*s[3] - s[4]; s[1] = 2*s[2] - s[3]; s[0] = 0
t = np.zeros(c + 1)
for j in range(1, c):
    i = j + 1
    w1 = abs(s[i+2] - s[i+1]); w2 = abs(s[i] - s[i-1])
    t[j] = (s[i] + s[i+1]) / 2 if w1 + w2 == 0 else (w1*s[i] + w2*s[i+1]) / (w1 + w2)
def f(q):
    i = np.searchsorted(X[:c+1], q, side='right')
    h = q - X[i-1]; d = X[i] - X[i-1]; m = s[i+1]
    v = Y[i-1] + t[i-1]*h + (3*m - 2*t[i-1] - t[i])*h*h/d + (t[i-1] + t[i] - 2*m)*h**3/d**2
    return min(max(v, min(Y[i-1], Y[i])), max(Y[i-1], Y[i]))
qs = [0.06, 0.075, 0.12, 0.149, 0.175, 0.21, 0.24, 0.27, 0.33, 0.39]
for q in qs:
    print("{%r, %.17g}," % (q, f(q)))
