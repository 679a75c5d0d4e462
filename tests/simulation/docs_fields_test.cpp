// docs/scenario-format.md lists the fields of every event as the scenario parser knows them; the list
// there is rendered from the simulation's own layouts, so this test fails when the two drift apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "event_layouts.h"
#include "scenario_examples.h"

namespace {

const char kBegin[] = "<!-- scenario-fields:begin -->\n";
const char kEnd[] = "<!-- scenario-fields:end -->";

const char* KindName(lumapi_sim::FieldKind kind) {
  switch (kind) {
    case lumapi_sim::FieldKind::Int32: return "number";
    case lumapi_sim::FieldKind::Handle: return "handle";
    case lumapi_sim::FieldKind::Flag: return "flag";
    case lumapi_sim::FieldKind::Byte: return "byte";
    case lumapi_sim::FieldKind::Word: return "word";
    case lumapi_sim::FieldKind::Ipv4: return "address";
    case lumapi_sim::FieldKind::Text: return "text";
    case lumapi_sim::FieldKind::Names: return "names";
    case lumapi_sim::FieldKind::Data: return "data";
    case lumapi_sim::FieldKind::Payload: return "payload";
  }
  return "?";
}

std::string RenderTable() {
  std::string table = "| code | event | fields (kind, offset) |\n|---|---|---|\n";
  for (const lumapi_sim::EventLayout& layout : lumapi_sim::EventLayouts()) {
    std::string fields;
    for (const lumapi_sim::RecordField& field : layout.fields) {
      fields += (fields.empty() ? "" : ", ") + std::string("`") + field.name + "` (" + KindName(field.kind) + ", " +
                std::to_string(field.offset) + ")";
    }
    table += "| " + std::to_string(layout.code) + " | " + layout.name + " | " + (fields.empty() ? "none" : fields) + " |\n";
  }
  return table;
}

TEST(DocumentedFields, TheFieldTableIsTheParsersOwn) {
  const std::string document = ReadFileText(std::getenv("LUMAPIJ_SCENARIO_DOC"));
  ASSERT_FALSE(document.empty()) << "LUMAPIJ_SCENARIO_DOC names no readable file";
  const size_t begin = document.find(kBegin);
  const size_t end = document.find(kEnd);
  ASSERT_NE(std::string::npos, begin);
  ASSERT_NE(std::string::npos, end);
  const std::string documented = document.substr(begin + sizeof kBegin - 1, end - begin - (sizeof kBegin - 1));
  EXPECT_EQ(RenderTable(), documented) << "docs/scenario-format.md: put this table between the markers:\n"
                                       << RenderTable();
}

}  // namespace
