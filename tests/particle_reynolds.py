"""The particle Reynolds number of a sphere settling at its Stokes velocity.

Arguments: diameter in micrometres, sample and liquid density in g/cm3,
viscosity in mPa s. Prints Re = rho_l * v * d / eta with the Stokes velocity
v = (rho_s - rho_l) g d^2 / (18 eta), all in cgs units."""
import sys

d_um, rho_s, rho_l, eta_mpas = (float(a) for a in sys.argv[1:5])
d = d_um * 1e-4          # cm
eta = eta_mpas * 1e-2    # poise
g = 980.0                # cm/s2
v = (rho_s - rho_l) * g * d * d / (18.0 * eta)
print("%.17g" % (rho_l * v * d / eta))
