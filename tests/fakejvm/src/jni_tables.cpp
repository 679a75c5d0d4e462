#include "jni_tables.h"

namespace fakejvm::detail {

const JNINativeInterface_* nativeInterface() {
  static const JNINativeInterface_ table = [] {
    JNINativeInterface_ t{};
    installUnimplemented(t);  // first, so that every slot the others leave has its stub
    installVmFunctions(t);
    installClassFunctions(t);
    installExceptionFunctions(t);
    installReferenceFunctions(t);
    installCallFunctions(t);
    installStringFunctions(t);
    installArrayFunctions(t);
    return t;
  }();
  return &table;
}

}  // namespace fakejvm::detail
