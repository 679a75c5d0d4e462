// GetStockObject: the stock brushes, as opaque non-null handles that are never released.
#include <windows.h>

namespace {
constexpr int kStockObjectCount = 20;  // Windows' stock object indices run from 0 to 19
char stockObjects[kStockObjectCount];
}  // namespace

extern "C" HGDIOBJ WINAPI GetStockObject(int i) {
  if (i < 0 || i >= kStockObjectCount) return nullptr;
  return &stockObjects[i];
}
