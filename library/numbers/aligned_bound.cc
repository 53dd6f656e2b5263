#include "library/numbers/aligned_bound.h"

namespace realcheck {

namespace aligned_bound_internal {

const int16_t kLeadThousandths[90] = {
    1000, 1041, 1079, 1113, 1146, 1176, 1204, 1230, 1255, 1278, 1301, 1322, 1342, 1361, 1380,
    1397, 1414, 1431, 1447, 1462, 1477, 1491, 1505, 1518, 1531, 1544, 1556, 1568, 1579, 1591,
    1602, 1612, 1623, 1633, 1643, 1653, 1662, 1672, 1681, 1690, 1698, 1707, 1716, 1724, 1732,
    1740, 1748, 1755, 1763, 1770, 1778, 1785, 1792, 1799, 1806, 1812, 1819, 1826, 1832, 1838,
    1845, 1851, 1857, 1863, 1869, 1875, 1880, 1886, 1892, 1897, 1903, 1908, 1913, 1919, 1924,
    1929, 1934, 1939, 1944, 1949, 1954, 1959, 1963, 1968, 1973, 1977, 1982, 1986, 1991, 1995,
};

const int16_t kSpanThousandths[101] = {
    0,    0,    302,  478,  603,  699,  779,  846,  904,  955,  1000, 1042, 1080, 1114, 1147,
    1177, 1205, 1231, 1256, 1279, 1302, 1323, 1343, 1362, 1381, 1398, 1415, 1432, 1448, 1463,
    1478, 1492, 1506, 1519, 1532, 1545, 1557, 1569, 1580, 1592, 1603, 1613, 1624, 1634, 1644,
    1654, 1663, 1673, 1682, 1691, 1699, 1708, 1717, 1725, 1733, 1741, 1749, 1756, 1764, 1771,
    1779, 1786, 1793, 1800, 1807, 1813, 1820, 1827, 1833, 1839, 1846, 1852, 1858, 1864, 1870,
    1876, 1881, 1887, 1893, 1898, 1904, 1909, 1914, 1920, 1925, 1930, 1935, 1940, 1945, 1950,
    1955, 1960, 1964, 1969, 1974, 1978, 1983, 1987, 1992, 1996, 2000,
};

}  // namespace aligned_bound_internal

namespace {

// Read once by each AlignedBound made; only the suites change it.
bool aligned_bound_enabled = true;

// A lower bound of 1000 * log10(ε) from its leading two digits and its exponent; kNone for a
// zero, or for an ε not read into a coefficient and an exponent.
int64_t FloorThousandths(const PreparedTolerance::Small& epsilon) {
  if (!epsilon.fits || epsilon.coefficient == 0) return AlignedBound::kNone;
  // ε = c * 10^e >= (its first two digits) * 10^(e + digits - 2), a single digit read as
  // itself and a 0.
  uint64_t lead = epsilon.coefficient;
  int64_t scale = 0;
  for (; lead >= 100; lead /= 10) ++scale;
  if (lead < 10) {
    lead *= 10;
    scale = -1;
  }
  return aligned_bound_internal::kLeadThousandths[lead - 10] +
         1000 * (int64_t{epsilon.exponent} + scale);
}

}  // namespace

AlignedBound::AlignedBound(const PreparedTolerance& tolerance) {
  if (tolerance.tolerance.has_absolute) absolute_floor_ = FloorThousandths(tolerance.absolute);
  if (tolerance.tolerance.has_relative) relative_floor_ = FloorThousandths(tolerance.relative);
  usable_ = aligned_bound_enabled && (absolute_floor_ != kNone || relative_floor_ != kNone);
}

void AlignedBound::EnableForTests(bool enabled) { aligned_bound_enabled = enabled; }

}  // namespace realcheck
