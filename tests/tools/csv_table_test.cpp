// The CSV reader of the gameplay generator: a designer's bad cell must fail
// with the file, the row and the column and say what was expected; good
// files in the shapes spreadsheets write must read as written.
#include <gtest/gtest.h>

#include "tools/gen_gameplay/csv.hpp"

namespace {

using gen::csv::Error;
using gen::csv::Table;

// Table::parse gets this list as the columns a file must have. The messages for an unknown or a
// missing column print it joined by commas, in this order, so a change here changes those expected
// texts.
const std::vector<std::string> kColumns = {"level", "name", "score", "start", "tint", "boss"};

// Reads every cell of every row the way the generator would.
void read_all(const Table& t) {
    // Cells are read in column order and the first bad one throws, so a row with two faults would
    // report only the leftmost. A table without rows passes through untouched.
    for (const auto& r : t.rows()) {
        // The limits given here are the ones the messages quote: 1 and 30 for "level", 0 and 100
        // for "score". Changing a limit means changing the expected texts with it.
        r.whole("level", 1, 30);
        r.text("name");
        r.number("score", 0, 100);
        r.choice("start", {"robot", "car"});
        r.color("tint");
        r.flag("boss");
    }
}

// Returns "" when the text parses and each cell reads. Only the reader's own Error is caught; an
// exception of another type leaves the helper and fails the test.
std::string error_of(const std::string& text) {
    try {
        // Parsing and reading share one try, so a fault of shape and a fault in a cell come back
        // the same way.
        read_all(Table::parse(text, "levels.csv", kColumns));
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

const std::string kHeader = "level,name,score,start,tint,boss\n";
const std::string kGood = "1,Old Market,12.5,robot,1 0.5 0,no\n";

// The shop tests have a struct of the same name with other fields; the unnamed namespace keeps the
// two types apart.
struct Bad {
    const char* what;
    std::string text;
    std::string message;  // the whole message: file, row, column, expectation
};

TEST(CsvTable, BadCellsAndShapesNameTheFileRowAndColumn) {
    // Each text holds a single fault, since the first error hides later ones. The header-only text
    // with "name" twice has no row to read, so its error must come from the parse itself.
    const Bad cases[] = {
        {"letters in a whole number", kHeader + kGood + "2x,Harbour,1,car,1 1 1,no\n",
         "levels.csv, row 3, column \"level\": expected a whole number from 1 to 30, got \"2x\""},
        {"a fraction in a whole number", kHeader + "1.5,Harbour,1,car,1 1 1,no\n",
         "levels.csv, row 2, column \"level\": expected a whole number from 1 to 30, got \"1.5\""},
        {"a whole number out of range", kHeader + "31,Harbour,1,car,1 1 1,no\n",
         "levels.csv, row 2, column \"level\": expected a whole number from 1 to 30, got \"31\""},
        {"a number out of range", kHeader + "1,Harbour,100.5,car,1 1 1,no\n",
         "levels.csv, row 2, column \"score\": expected a number from 0 to 100, got \"100.5\""},
        {"an empty number", kHeader + "1,Harbour,,car,1 1 1,no\n",
         "levels.csv, row 2, column \"score\": expected a number from 0 to 100, got \"\""},
        {"two numbers in one cell", kHeader + "1,Harbour,1 2,car,1 1 1,no\n",
         "levels.csv, row 2, column \"score\": expected a number from 0 to 100, got \"1 2\""},
        {"an empty text", kHeader + "1,,1,car,1 1 1,no\n",
         "levels.csv, row 2, column \"name\": expected a text, got \"\""},
        {"a choice spelt otherwise", kHeader + "1,Harbour,1,Car,1 1 1,no\n",
         "levels.csv, row 2, column \"start\": expected one of robot, car, got \"Car\""},
        {"a flag that is neither", kHeader + "1,Harbour,1,car,1 1 1,true\n",
         "levels.csv, row 2, column \"boss\": expected one of yes, no, got \"true\""},
        {"a colour with two parts", kHeader + "1,Harbour,1,car,1 1,no\n",
         "levels.csv, row 2, column \"tint\": expected a colour \"r g b\" or \"r g b a\", each from 0 to 1, got "
         "\"1 1\""},
        {"a colour part above 1", kHeader + "1,Harbour,1,car,255 0 0,no\n",
         "levels.csv, row 2, column \"tint\": expected a colour \"r g b\" or \"r g b a\", each from 0 to 1, got "
         "\"255 0 0\""},
        // A row's number is its line in the file, blank lines included.
        {"a row after a blank line", kHeader + kGood + "\n2,Harbour,x,car,1 1 1,no\n",
         "levels.csv, row 4, column \"score\": expected a number from 0 to 100, got \"x\""},
        {"a cell too few", kHeader + "1,Harbour,1,car,1 1 1\n",
         "levels.csv, row 2: 5 cells, but the header names 6 columns"},
        {"an unquoted comma in a text", kHeader + "1,Harbour, East,1,car,1 1 1,no\n",
         "levels.csv, row 2: 7 cells, but the header names 6 columns"},
        {"a quote never closed", kHeader + "1,\"Harbour,1,car,1 1 1,no\n",
         "levels.csv, row 2: a quoted cell is never closed"},
        {"text after a closing quote", kHeader + "1,\"Harbour\" Row,1,car,1 1 1,no\n",
         "levels.csv, row 2: text after the closing quote of a cell (a quote inside a cell is written \"\")"},
        {"a misspelt column", "level,name,scor,start,tint,boss\n" + kGood,
         "levels.csv, row 1: unknown column \"scor\"; the columns are level,name,score,start,tint,boss"},
        {"a missing column", "level,name,score,start,tint\n1,a,1,car,1 1 1\n",
         "levels.csv, row 1: column \"boss\" is missing; the columns are level,name,score,start,tint,boss"},
        {"a column twice", "level,name,score,start,tint,boss,name\n",
         "levels.csv, row 1: column \"name\" appears twice"},
        {"an empty file", "", "levels.csv: empty; the first row names the columns"},
    };
    // The whole message is compared, punctuation included. EXPECT lets the loop go on after a
    // mismatch, and `what` tells which case failed.
    for (const Bad& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.what;
}

// The last row ends without a line break and must still be counted.
TEST(CsvTable, ReadsWhatSpreadsheetsWrite) {
    // A byte-order mark, CRLF line ends, quoted cells with commas, quotes and
    // a line break, spaces around cells, and blank lines.
    const std::string text =
        "\xEF\xBB\xBFlevel, name ,score,start,tint,boss\r\n"
        "1,\"Harbour, Row\",0,robot,1 0.5 0.25,yes\r\n"
        "\r\n"
        "2,\"the \"\"Old\"\" Fort\",100,car, 0 0 0 0.5 ,no\r\n"
        "3,\"two\nlines\",7,car,1 1 1,no";
    const Table t = Table::parse(text, "levels.csv", kColumns);
    // Fatal, because the lines below index rows 0 to 2. The blank line must not become a fourth
    // row.
    ASSERT_EQ(t.size(), 3u);
    const auto& r = t.rows();
    EXPECT_EQ(r[0].text("name"), "Harbour, Row");
    EXPECT_TRUE(r[0].flag("boss"));
    // A colour of three parts gets alpha 1. The parts 0.5 and 0.25 are exact in binary, so plain
    // equality works.
    EXPECT_EQ(r[0].color("tint"), (gen::C4{1, 0.5, 0.25, 1}));
    EXPECT_EQ(r[1].text("name"), "the \"Old\" Fort");
    EXPECT_EQ(r[1].row(), 4);  // the blank line counts
    // 100 is the upper limit itself, so this also pins the range as inclusive.
    EXPECT_EQ(r[1].number("score", 0, 100), 100);
    EXPECT_EQ(r[1].color("tint"), (gen::C4{0, 0, 0, 0.5}));
    EXPECT_EQ(r[2].text("name"), "two\nlines");
    // The type and range belong to the call, not to the column: "score" is read here as a whole
    // number up to 10, elsewhere as a number up to 100.
    EXPECT_EQ(r[2].whole("score", 0, 10), 7);
}

TEST(CsvTable, LevelTablesCountTheirRows) {
    const Table t = Table::parse("level\n1\n2\n4\n", "waves.csv", {"level"});
    try {
        // If this does not throw, FAIL returns from the test and the row count below is not
        // checked.
        t.expect_numbered("level");
        FAIL() << "a skipped level was accepted";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "waves.csv, row 4, column \"level\": expected 3: the rows count 1, 2, 3... in order");
    }
    try {
        // The second argument ends up in the message, as "(one a level)".
        t.expect_rows(30, "a level");
        FAIL() << "3 rows passed for 30";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "waves.csv: 3 rows below the header, expected 30 (one a level)");
    }
}

}  // namespace
