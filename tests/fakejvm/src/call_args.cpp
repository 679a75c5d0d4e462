#include "call_args.h"

namespace fakejvm::detail {

jvalue ArgSource::read(std::size_t index, char kind, jint& promoted) {
  jvalue v{};
  if (array_) return array_[index];
  switch (kind) {
    case 'Z':
      promoted = va_arg(*list_, jint);
      v.z = static_cast<jboolean>(promoted);  // HotSpot keeps the low 8 bits of a boolean
      break;
    case 'B':
      promoted = va_arg(*list_, jint);
      v.b = static_cast<jbyte>(promoted);
      break;
    case 'C':
      promoted = va_arg(*list_, jint);
      v.c = static_cast<jchar>(promoted);
      break;
    case 'S':
      promoted = va_arg(*list_, jint);
      v.s = static_cast<jshort>(promoted);
      break;
    case 'I': v.i = va_arg(*list_, jint); break;
    case 'J': v.j = va_arg(*list_, jlong); break;
    case 'F': v.f = static_cast<jfloat>(va_arg(*list_, jdouble)); break;
    case 'D': v.d = va_arg(*list_, jdouble); break;
    default: v.l = va_arg(*list_, jobject); break;
  }
  return v;
}

namespace {

// A value passed through "..." for a byte, char or short parameter must be one of that type, or the
// Java method would see an impossible value (HotSpot passes the int on unchanged).
bool promotedFits(char kind, jint v) {
  switch (kind) {
    case 'B': return v >= -128 && v <= 127;
    case 'C': return v >= 0 && v <= 0xFFFF;
    case 'S': return v >= -32768 && v <= 32767;
    default: return true;
  }
}

}  // namespace

bool readArgs(Entry& e, const MethodData& m, ArgSource source, Args& out) {
  out.clear();
  const auto& params = m.parsed.params;
  if (source.isNullArray() && !params.empty()) {
    e.violation("null argument array for " + m.qualifiedName());
    return false;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const TypeDesc& t = params[i];
    const std::string where = "argument " + std::to_string(i + 1) + " of " + m.qualifiedName();
    jint promoted = 0;
    const jvalue v = source.read(i, t.kind, promoted);
    if (source.isList() && !promotedFits(t.kind, promoted)) {
      e.violation(where + ": " + std::to_string(promoted) + " is not a " + t.readable());
    }
    switch (t.kind) {
      case 'Z': out.emplace_back(v.z != 0); break;
      case 'B': out.emplace_back(v.b); break;
      case 'C': out.emplace_back(v.c); break;
      case 'S': out.emplace_back(v.s); break;
      case 'I': out.emplace_back(v.i); break;
      case 'J': out.emplace_back(v.j); break;
      case 'F': out.emplace_back(v.f); break;
      case 'D': out.emplace_back(v.d); break;
      default: {
        ObjPtr o;
        if (!e.resolve(v.l, o)) return false;
        if (o) {
          const ClassPtr declared = e.state().findClass(t.className);
          if (declared && !isSubclass(o->cls.get(), declared.get())) {
            e.violation(where + ": a " + o->cls->name + " is not a " + t.className);
          }
        }
        out.emplace_back(Object(o));
      }
    }
  }
  return true;
}

}  // namespace fakejvm::detail
