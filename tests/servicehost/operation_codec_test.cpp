// Every operation's in values reach the host's call as they were given, and its out values and status
// come back to the caller's memory, by walking the operation table, with null pointers staying null.
// A reply that does not match its request is refused and writes nothing.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "channel/operation_codec.h"
#include "channel/operations.h"

namespace servicehost {
namespace {

// The caller's side of one call: storage for every parameter the table may name.
struct CallerValues {
  int ints[MAX_OPERATION_PARAMS] = {};
  std::u16string texts[MAX_OPERATION_PARAMS];
  int inout[MAX_OPERATION_PARAMS] = {};
  int list[HANDLE_LIST_UNITS] = {};
  int32_t statistics[STATISTICS_FIELDS] = {};
  std::vector<uint16_t> names;
  // The argument array given to EncodeRequest and DecodeReply. Its pointers lead into this same
  // object, so a copied CallerValues would still point at the original's storage; build a second
  // one from the row instead.
  uintptr_t args[MAX_OPERATION_PARAMS] = {};

  // Distinct values per row and parameter; pointers null when `nulls`.
  CallerValues(const OperationRow& row, bool nulls) {
    for (int i = 0; i < row.arity; ++i) {
      switch (row.params[i]) {
        // Spreads the values over both signs: code 1, parameter 0 gives -2900, and code 34,
        // parameter 0 gives 400.
        case PARAM_INT: ints[i] = row.code * 100 + i - 3000; args[i] = IntArgument(ints[i]); break;
        // Must equal the number of units given to the names buffer below, since the service is
        // told it may fill that many.
        case PARAM_CAPACITY: ints[i] = 12; args[i] = IntArgument(12); break;
        case PARAM_TEXT:
          // Holds a letter outside ASCII, a surrogate pair and a letter that depends on the
          // position (parameter 0 has 'A', parameter 1 has 'B'), so swapped or narrowed texts
          // would show.
          texts[i] = u"t\u00e9xt " + std::u16string(1, static_cast<char16_t>('A' + i)) + u"\U0001F600";
          args[i] = nulls ? 0 : PointerArgument(texts[i].c_str());
          break;
        case PARAM_INT_INOUT: inout[i] = 1000 + row.code + i; args[i] = nulls ? 0 : PointerArgument(&inout[i]); break;
        case PARAM_HANDLE_LIST:
          for (size_t k = 0; k < HANDLE_LIST_UNITS; ++k) list[k] = static_cast<int>(k) * 3 + 1;
          args[i] = nulls ? 0 : PointerArgument(list);
          break;
        case PARAM_STATISTICS:
          for (size_t k = 0; k < STATISTICS_FIELDS; ++k) statistics[k] = static_cast<int32_t>(k) - 2;
          args[i] = nulls ? 0 : PointerArgument(statistics);
          break;
        case PARAM_NAMES:
          // Filled with 'x' rather than zeros, so that units the service leaves alone can be told
          // from those it writes.
          names.assign(12, 'x');
          args[i] = nulls ? 0 : PointerArgument(names.data());
          break;
        // Differs from the window later given to Decode, so passing the caller's value through
        // unchanged would fail the check in ServeAndCheck.
        case PARAM_WINDOW: args[i] = 0x1234; break;
        case PARAM_NONE: break;
      }
    }
  }
};

// What the "service" in the host does with the values: checks them against the caller's, then changes
// every out value.
int ServeAndCheck(const OperationRow& row, const CallerValues& caller, uintptr_t* a, uintptr_t window) {
  for (int i = 0; i < row.arity; ++i) {
    SCOPED_TRACE(i);
    // Only the pointer kinds use this. An int can be zero as a plain value: code 30, parameter 0
    // gives 30 * 100 + 0 - 3000 = 0.
    const bool null = caller.args[i] == 0;
    switch (row.params[i]) {
      case PARAM_INT: EXPECT_EQ(caller.ints[i], ArgumentInt(a[i])); break;
      case PARAM_CAPACITY: EXPECT_EQ(caller.ints[i], ArgumentInt(a[i])); break;
      case PARAM_WINDOW: EXPECT_EQ(window, a[i]); break;
      case PARAM_TEXT:
        if (null) {
          EXPECT_EQ(0u, a[i]);
        } else {
          EXPECT_EQ(caller.texts[i], std::u16string(reinterpret_cast<const char16_t*>(a[i])));
        }
        break;
      case PARAM_INT_INOUT:
        if (null) {
          EXPECT_EQ(0u, a[i]);
        } else {
          int* value = reinterpret_cast<int*>(a[i]);
          EXPECT_EQ(caller.inout[i], *value);
          *value = -*value;
        }
        break;
      case PARAM_HANDLE_LIST:
        if (null) {
          EXPECT_EQ(0u, a[i]);
        } else {
          int* list = reinterpret_cast<int*>(a[i]);
          EXPECT_EQ(0, memcmp(caller.list, list, sizeof caller.list));
          // No slot keeps its old value, as 3k + 1 equals 500 + k for no whole k.
          for (size_t k = 0; k < HANDLE_LIST_UNITS; ++k) list[k] = 500 + static_cast<int>(k);
        }
        break;
      case PARAM_STATISTICS:
        if (null) {
          EXPECT_EQ(0u, a[i]);
        } else {
          int32_t* fields = reinterpret_cast<int32_t*>(a[i]);
          EXPECT_EQ(0, memcmp(caller.statistics, fields, sizeof caller.statistics));
          // The smallest value, 70000, already exceeds 65535, so a field cut to 16 bits would not
          // match.
          for (size_t k = 0; k < STATISTICS_FIELDS; ++k) fields[k] = 70000 * static_cast<int32_t>(k + 1);
        }
        break;
      case PARAM_NAMES:
        if (null) {
          EXPECT_EQ(0u, a[i]);
        } else {
          uint16_t* buffer = reinterpret_cast<uint16_t*>(a[i]);
          for (size_t k = 0; k < 12; ++k) EXPECT_EQ('x', buffer[k]);
          // Two names, each with its terminator, then the zero that ends the list: 5 of the 12
          // units. The other 7 keep their 'x'.
          const uint16_t written[] = {'A', 0, 'B', 0, 0};
          memcpy(buffer, written, sizeof written);
        }
        break;
      case PARAM_NONE: break;
    }
  }
  // Differs for each row, 41 for code 1 and 74 for code 34, so a status from another row would be
  // noticed.
  return 40 + row.code;
}

// Compares the caller's memory after the reply with what ServeAndCheck wrote. `before` is a
// separate set built from the same row, because the inout values in `after` have been overwritten
// by then.
void ExpectOutValues(const OperationRow& row, const CallerValues& before, const CallerValues& after) {
  for (int i = 0; i < row.arity; ++i) {
    SCOPED_TRACE(i);
    // A null pointer has no memory to check. An int of zero may be skipped here too, which loses
    // nothing because ints are not out values.
    if (after.args[i] == 0) continue;
    switch (row.params[i]) {
      case PARAM_INT_INOUT: EXPECT_EQ(-before.inout[i], after.inout[i]); break;
      case PARAM_HANDLE_LIST:
        for (size_t k = 0; k < HANDLE_LIST_UNITS; ++k) EXPECT_EQ(500 + static_cast<int>(k), after.list[k]);
        break;
      case PARAM_STATISTICS:
        for (size_t k = 0; k < STATISTICS_FIELDS; ++k) EXPECT_EQ(70000 * static_cast<int32_t>(k + 1), after.statistics[k]);
        break;
      case PARAM_NAMES: {
        const std::vector<uint16_t> expected = {'A', 0, 'B', 0, 0, 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        EXPECT_EQ(expected, after.names);
        break;
      }
      default: break;
    }
  }
}

// The parameter tells whether the pointer arguments are null (true) or point to real storage
// (false).
class EveryOperation : public ::testing::TestWithParam<bool> {};

TEST_P(EveryOperation, RoundTripsItsValues) {
  const bool nulls = GetParam();
  size_t count = 0;
  const OperationRow* rows = Operations(&count);
  ASSERT_EQ(34u, count);
  for (size_t r = 0; r < count; ++r) {
    const OperationRow& row = rows[r];
    SCOPED_TRACE(row.name);
    // Codes follow the table order from 1, and FindOperation must return the table's own row, not
    // a copy, since addresses are compared.
    EXPECT_EQ(r + 1, row.code);
    EXPECT_EQ(&row, FindOperation(row.code));
    // Rows with this route get only the table checks above; they are not encoded or decoded here.
    if (row.route == ROUTE_LOCAL) continue;
    CallerValues caller(row, nulls);
    const CallerValues before(row, nulls);
    MessageWriter request;
    ASSERT_TRUE(EncodeRequest(row, caller.args, &request));
    HostCall call;
    const uintptr_t window = 0xBEEF;
    ASSERT_TRUE(call.Decode(row, request.bytes(), window));
    uintptr_t hostArgs[MAX_OPERATION_PARAMS];
    // Copies the argument values, not what they point to, so what ServeAndCheck writes through the
    // pointers still reaches the storage that EncodeReply reads. It must therefore run before
    // EncodeReply.
    memcpy(hostArgs, call.args(), sizeof hostArgs);
    const int status = ServeAndCheck(row, caller, hostArgs, window);
    MessageWriter reply;
    call.EncodeReply(status, &reply);
    int got = 0;
    ASSERT_TRUE(DecodeReply(row, caller.args, reply.bytes(), &got));
    EXPECT_EQ(40 + row.code, got);
    ExpectOutValues(row, before, caller);
    // A reply one byte short or one byte long is refused, and the caller's memory is left as it was.
    for (int delta : {-1, 1}) {
      if (reply.bytes().size() < 1) continue;
      // Fresh values equal to `before`, because `caller` already holds the results of the good
      // reply. Any write by the refused decode would show as a difference.
      CallerValues untouched(row, nulls);
      std::vector<uint8_t> wrong = reply.bytes();
      if (delta < 0) wrong.pop_back(); else wrong.push_back(0);
      // Lies outside the statuses in use, 41 to 74, so an overwritten status cannot pass by
      // chance.
      int ignored = 12345;
      EXPECT_FALSE(DecodeReply(row, untouched.args, wrong, &ignored));
      EXPECT_EQ(12345, ignored);
      EXPECT_EQ(0, memcmp(before.inout, untouched.inout, sizeof before.inout));
      EXPECT_EQ(0, memcmp(before.list, untouched.list, sizeof before.list));
      EXPECT_EQ(before.names, untouched.names);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pointers, EveryOperation, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Null" : "Given"; });

TEST(OperationCodec, ARequestThatLiesIsRefused) {
  const OperationRow& logon = *FindOperation(OP_eLogon);
  MessageWriter w;
  // Three units need 6 bytes, but only 2 follow.
  w.I32(3);  // a text of 3 units with only one there
  w.U8('a');
  w.U8(0);
  HostCall call;
  EXPECT_FALSE(call.Decode(logon, w.bytes(), 0));
  const OperationRow& names = *FindOperation(OP_eGetConnectionNames);
  MessageWriter big;
  big.U8(1);
  big.I32(static_cast<int32_t>(MAX_NAMES_UNITS) + 1);  // a buffer beyond the bound
  big.I32(5);
  EXPECT_FALSE(call.Decode(names, big.bytes(), 0));
  const OperationRow& quality = *FindOperation(OP_eGetSignalQuality);
  MessageWriter extra;
  extra.I32(1);
  extra.I32(2);  // one int too many
  EXPECT_FALSE(call.Decode(quality, extra.bytes(), 0));
}

TEST(OperationCodec, TheServiceNeverGetsMoreCapacityThanTheBufferThatCrossed) {
  const OperationRow& names = *FindOperation(OP_eGetConnectionNames);
  std::vector<uint16_t> buffer(MAX_NAMES_UNITS + 8, 'y');
  // The caller offers 8 units more than MAX_NAMES_UNITS, and states that full size as its
  // capacity.
  const uintptr_t args[] = {PointerArgument(buffer.data()), IntArgument(static_cast<int>(buffer.size()))};
  MessageWriter request;
  ASSERT_TRUE(EncodeRequest(names, args, &request));
  HostCall call;
  ASSERT_TRUE(call.Decode(names, request.bytes(), 0));
  // The call is not refused; the capacity the service sees is lowered to the bound, so it cannot
  // be led to write past the host's buffer.
  EXPECT_EQ(static_cast<int>(MAX_NAMES_UNITS), ArgumentInt(call.args()[1]));
}

TEST(OperationCodec, ATextBeyondTheBoundIsNotSent) {
  const OperationRow& adapter = *FindOperation(OP_eUseAdapter);
  // One unit over the bound. After the pop_back below, the text has exactly MAX_TEXT_UNITS units
  // and must be accepted, so the terminator does not count towards the bound.
  std::u16string text(MAX_TEXT_UNITS + 1, u'a');
  const uintptr_t args[] = {IntArgument(1), PointerArgument(text.c_str())};
  MessageWriter request;
  EXPECT_FALSE(EncodeRequest(adapter, args, &request));
  text.pop_back();
  // Takes c_str() again, because changing the string may invalidate the earlier pointer.
  const uintptr_t fits[] = {IntArgument(1), PointerArgument(text.c_str())};
  MessageWriter ok;
  EXPECT_TRUE(EncodeRequest(adapter, fits, &ok));
}

}  // namespace
}  // namespace servicehost
