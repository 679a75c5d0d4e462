// Everything the fake virtual machine knows, behind one mutex: classes, references, threads, pins,
// violations and the call log.
#pragma once

#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fakejvm/vm.h"
#include "obj.h"

namespace fakejvm::detail {

struct State;
struct ThreadState;

// HotSpot's -Xcheck:jni plans for 32 local references per frame, plus what a frame asks for.
constexpr std::size_t kLocalRefAllowance = 32;
constexpr std::size_t kRememberedDeadRefs = 1u << 20;

// A weak global reference never lets its object go here: the fake machine collects nothing.
enum class RefKind { Local, Global, WeakGlobal };

struct RefEntry {
  ObjPtr obj;
  RefKind kind = RefKind::Local;
  ThreadState* owner = nullptr;  // locals
  std::size_t frame = 0;         // locals: index in owner->frames
};

enum class DeadReason { DeletedLocal, FramePopped, NativeReturned, ThreadDetached, DeletedGlobal, DeletedWeakGlobal };

struct DeadRef {
  DeadReason reason;
  int threadNumber;
};

struct Frame {
  std::unordered_set<std::uintptr_t> refs;
  std::size_t capacity = kLocalRefAllowance;
  bool nativeBoundary = false;  // made by NativeCall rather than PushLocalFrame
};

// A JNIEnv as handed to native code: JNI's own struct first, so a JNIEnv* leads back here.
struct EnvSlot {
  JNIEnv_ env;
  std::uint32_t magic;
  State* state;
  ThreadState* thread;
};

struct VmSlot {
  JavaVM_ vm;
  std::uint32_t magic;
  State* state;
};

constexpr std::uint32_t kEnvMagic = 0x4a4e4945;  // "JNIE"
constexpr std::uint32_t kVmMagic = 0x4a564d21;   // "JVM!"

struct ThreadState {
  EnvSlot slot;
  int number = 0;
  std::string name;
  std::thread::id id;
  bool attached = true;
  std::vector<Frame> frames;
  ObjPtr pending;
  // The call after which -Xcheck:jni wants an exception check before the next JNI call ("" if none).
  std::string checkDueFrom;
  std::size_t peakLocals = 0;
  std::size_t localsAtDetach = 0;

  std::size_t liveLocals() const;
  std::size_t pushedFrames() const;  // PushLocalFrame frames above the base and native frames
  std::string label() const;         // "thread main", "thread 2 \"EventThread\""
};

enum class PinKind { StringChars, StringUtfChars, ByteElements };

struct Pin {
  PinKind kind;
  ObjPtr source;
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t size = 0;        // bytes handed out (guard excluded)
  std::size_t guardSize = 0;   // bytes after them that must stay untouched
  int threadNumber = 0;
};

struct FailPlan {
  int skip = 0;
  int count = 0;
};

struct State {
  explicit State(Vm* owner);
  ~State();

  Vm* owner;
  mutable std::mutex mu;
  std::condition_variable changed;
  std::uint64_t generation = 0;
  VmSlot vmSlot;

  std::map<std::string, ClassPtr> classes;
  std::unordered_set<const MethodData*> methodIds;
  std::uint64_t nextSerial = 1;

  std::uintptr_t nextRef;
  std::unordered_map<std::uintptr_t, RefEntry> refs;
  // Dead references, remembered to tell a stale reference from garbage; the oldest are forgotten
  // beyond kRememberedDeadRefs (a forgotten one still reads as "not a JNI reference").
  std::unordered_map<std::uintptr_t, DeadRef> deadRefs;
  std::deque<std::uintptr_t> deadOrder;
  std::size_t globalCount = 0;
  std::size_t weakGlobalCount = 0;

  std::vector<std::unique_ptr<ThreadState>> threads;  // every thread ever attached; never freed early
  std::map<std::thread::id, ThreadState*> attached;

  std::map<const void*, Pin> pins;

  std::vector<std::string> violations;
  std::size_t reportedViolations = 0;
  std::vector<CallRecord> calls;
  bool logCalls = true;
  std::chrono::milliseconds detachTimeout{10000};
  std::map<Alloc, FailPlan> failPlans;

  // All members below expect mu to be held.

  void changedState();
  void violation(const ThreadState* thread, const std::string& text);

  // Threads.
  ThreadState* current();
  ThreadState& attach(const std::string& name);
  void detach(ThreadState& thread);

  // References.
  jobject newLocal(ThreadState& thread, const ObjPtr& obj);
  jobject newLocalIn(ThreadState& thread, std::size_t frame, const ObjPtr& obj);
  // A global reference (counted in globalCount) or a weak one (in weakGlobalCount).
  jobject newGlobal(const ObjPtr& obj, RefKind kind = RefKind::Global);
  // Resolves ref as seen by thread; on a bad reference records "<fn>: ..." and returns false.
  bool resolve(const ThreadState& thread, jobject ref, const std::string& fn, ObjPtr& out);
  void freeFrame(ThreadState& thread, std::size_t frame, DeadReason reason);
  void bury(std::uintptr_t id, DeadReason reason, int threadNumber);
  std::string describeBadRef(const ThreadState& thread, jobject ref) const;

  // Classes and objects.
  ClassPtr findClass(const std::string& name);
  ClassPtr defineClass(const std::string& name, const ClassPtr& super);
  MethodData& addMethod(ClassData& cls, const std::string& name, const std::string& signature,
                        MethodImpl impl, bool isStatic = false);
  const MethodData* findMethod(const ClassData& cls, const std::string& name,
                               const std::string& signature) const;
  bool isMethodId(jmethodID id) const;
  ObjPtr newInstance(const ClassPtr& cls);
  ObjPtr newString(std::u16string units);
  ObjPtr newObjectArray(const ClassPtr& element, std::size_t length, const ObjPtr& init);
  ObjPtr newByteArray(std::size_t length);
  ObjPtr newThrowable(const std::string& className, const std::string& message);
  bool isThrowable(const ClassData* cls) const;

  // Exceptions of a thread.
  void raise(ThreadState& thread, const std::string& className, const std::string& message);

  // Failure injection: true when this allocation of `kind` is to fail.
  bool allocationFails(Alloc kind);
};

}  // namespace fakejvm::detail
