#!/usr/bin/env python3
# Writes the hand-built records of older gas-adsorption data files used by
# the import tests. Run in this folder; the files are committed.
import struct

def put(b, off, fmt, *v):
    struct.pack_into('<' + fmt, b, off, *v)

def text(b, off, s):
    b[off:off + len(s) + 1] = s.encode('latin-1') + b'\0'

P = [0.05, 0.1, 0.2, 0.3, 0.2]
Q = [1.0, 1.5, 2.0, 2.5, 2.25]

# The data part of an older sample record (kind 4 is the SM layout).
def sample_record(kind, state):
    b = bytearray(3072)
    b[0] = state
    count_at, ads_at = (1739, 1739) if kind == 'SM' else (1746, 1748)
    press_at, amount_at = (729, 1741) if kind == 'SM' else (745, 1750)
    minutes_at = 2541 if kind == 'SM' else 2550
    put(b, 193, 'f', 0.25)
    put(b, ads_at, 'h', 4)
    put(b, count_at, 'h', 5)
    for i, (p, q) in enumerate(zip(P, Q)):
        put(b, press_at + 4 * i, 'f', p)
        put(b, amount_at + 4 * i, 'f', q)
        put(b, minutes_at + 2 * i, 'H', i + 1)
    text(b, 104, 'Old sample')
    return b

files = {}

# SM, measured (state 3): Po readings 740 and 760, nitrogen (index 0),
# report block: description, transpiration on, tube 9 mm, isotherm, BET.
sm = sample_record('SM', 3)
b = 202
text(sm, b, 'Alumina SM')
sm[b + 25] = 1
put(sm, b + 26, 'f', 9.0)
sm[b + 36] = 1
sm[b + 38] = 1
sm[b + 66] = 1
put(sm, 232, 'f', 3.0)
sm[655] = 0
sm[660] = 1
put(sm, 2941, 'h', 2)
put(sm, 2943, 'ff', 740.0, 760.0)
files['SM_STATE3.DAT'] = sm

# The same SM record with a measured free space in its analysis block:
# the flag at 685, cold 0.02 and warm 0.05 (per kelvin) at 686 and 690.
smfs = bytearray(sm)
smfs[685] = 1
put(smfs, 686, 'f', 0.02)
put(smfs, 690, 'f', 0.05)
files['SM_FREESPACE.DAT'] = smfs

# The same SM record whose report block keeps a Dubinin affinity (stored as
# 1/beta, 0.5 for beta 2) at 232 and a Horvath-Kawazoe adsorbate diameter
# and zero-interaction distance (3.0 and 2.5 Angstrom) at 156 and 160.
smdh = bytearray(sm)
put(smdh, b + 232, 'f', 0.5)
put(smdh, b + 156, 'ff', 3.0, 2.5)
files['SM_DUBININ_HK.DAT'] = smdh

# SI, entered by hand (state 4): isotherm, BET and t-plot selected.
si = sample_record('SI', 4)
text(si, b, 'Silica SI')
si[b + 25] = 1
si[b + 27] = 1
si[b + 52] = 1
si[b + 28] = 1
si[710] = 1
si[695] = 1
put(si, 2950, 'h', 1)
put(si, 2952, 'f', 755.0)
files['SI_STATE4.DAT'] = si

# The same SI record with BJH desorption selected (30) and the old BJH
# settings' byte 159 set: a setting the import cannot take over.
sibjh = bytearray(si)
sibjh[b + 30] = 1
sibjh[b + 159] = 1
put(sibjh, b + 146, 'ff', 20.0, 2000.0)
files['SI_BJH_WARNING.DAT'] = sibjh

# SK, measured, gas byte 2 (another gas): isotherm only.
sk = sample_record('SK', 3)
text(sk, b, 'Carbon SK')
sk[b + 25] = 1
sk[717] = 2
files['SK_STATE3.DAT'] = sk

# The data file of the older analysis program: ten points, BET selected.
mgd = bytearray(19604)
P1 = [50, 100, 150, 200, 300, 400, 500, 700, 600, 400]
Q1 = [1, 2, 3, 4, 5, 6, 7, 8, 7.5, 6]
put(mgd, 8600, 'h', 10)
put(mgd, 8520, 'f', 0.5)
put(mgd, 8524, 'f', 760.0)
for i, (p, q) in enumerate(zip(P1, Q1)):
    put(mgd, 8604 + 4 * i, 'f', p)
    put(mgd, 12604 + 4 * i, 'f', q)
    put(mgd, 16604 + 2 * i, 'H', 10 * i)
mgd[8296] = 1
files['OLD.MGD'] = mgd
files['SHORT.MGD'] = mgd[:1000]

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(bytes(data))
