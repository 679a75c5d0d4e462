// docs/events.md holds the event catalogue as a table made from the code's own catalogue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "events/event_catalogue.h"

namespace {

const char kBegin[] = "<!-- catalogue:begin -->\n";
const char kEnd[] = "<!-- catalogue:end -->";

std::string RenderTable() {
  std::ostringstream out;
  out << "| code | event | callback | signature | traced when it cannot be delivered |\n";
  out << "|---|---|---|---|---|\n";
  size_t count = 0;
  const EventCase* cases = EventCases(&count);
  for (size_t i = 0; i < count; ++i) {
    const EventCase& c = cases[i];
    out << "| " << c.code << " | `" << c.event << "` | `" << c.callback << "` | `" << c.signature << "` | \""
        << c.failureText << "\" |\n";
  }
  return out.str();
}

std::string DocumentedTable(const std::string& document) {
  const size_t begin = document.find(kBegin);
  const size_t end = document.find(kEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) return std::string();
  return document.substr(begin + strlen(kBegin), end - begin - strlen(kBegin));
}

TEST(CatalogueTable, DocumentMatchesTheCatalogue) {
  const char* path = std::getenv("LUMAPIJ_EVENTS_DOC");
  ASSERT_NE(path, nullptr);
  std::ifstream file(path);
  ASSERT_TRUE(file.is_open()) << path;
  std::stringstream document;
  document << file.rdbuf();
  EXPECT_EQ(DocumentedTable(document.str()), RenderTable())
      << "docs/events.md is out of date; regenerate it with catalogue_table_test --print";
}

TEST(CatalogueTable, HasThirtySixEventsInAscendingOrder) {
  size_t count = 0;
  const EventCase* cases = EventCases(&count);
  ASSERT_EQ(count, 36u);
  for (size_t i = 1; i < count; ++i) EXPECT_LT(cases[i - 1].code, cases[i].code);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--print") == 0) {
    std::cout << RenderTable();
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
