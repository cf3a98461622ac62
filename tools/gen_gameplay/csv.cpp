/*
 * Reads CSV text into tables whose cells are fetched by column name and checked on the way out.
 * Table::read loads a file and hands it to parse, which has split cut it into raw rows, matches
 * the header against the expected columns and trims the cells. The rows of a table share one
 * Header, which maps a column name to a cell position. The typed getters of Row go through cell()
 * and report bad content through expected() and fail(), which throw Error. Since parse checks that
 * each row is as wide as the header, cell() can index without a bounds check.
 */
#include "tools/gen_gameplay/csv.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gen::csv {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Whole numbers as written: "%g" would turn 100000 into 1e+05 in a message.
std::string shown(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

// Splits the text into rows of cells. Cells may be quoted ("a, b"), with ""
// for a quote inside; blank lines are skipped. Each row keeps its line.
struct RawRow {
    int line;
    std::vector<std::string> cells;
};

std::vector<RawRow> split(std::string_view text, const std::string& file) {
    std::vector<RawRow> out;
    std::size_t i = 0;
    int line = 1;
    // Left in, these bytes would become part of the first column's name, and parse would reject it
    // as unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a spreadsheet's byte-order mark
    while (i < text.size()) {
        RawRow row{line, {}};
        std::string cell;
        bool row_done = false;
        while (!row_done) {
            cell.clear();
            // A quote opens a quoted cell only as its very first character. After a comma and a
            // space it is ordinary text and stays in the cell.
            if (i < text.size() && text[i] == '"') {
                // When a quote is never closed, line has run on to the end of the text, so the
                // opening line is kept for the message.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size())
                        throw Error(file + ", row " + std::to_string(opened) + ": a quoted cell is never closed");
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') ++line;
                    cell += text[i++];
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                    throw Error(file + ", row " + std::to_string(row.line) +
                                ": text after the closing quote of a cell (a quote inside a cell is written \"\")");
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') cell += text[i++];
            }
            row.cells.push_back(cell);
            // A comma promises another cell, so a text ending in "a," gives two cells, the second
            // one empty.
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            // Takes a carriage return and line feed as one line end. Either of them alone, or the
            // end of the text, also ends the row.
            if (i < text.size() && text[i] == '\r') ++i;
            if (i < text.size() && text[i] == '\n') ++i;
            ++line;
            row_done = true;
        }
        // Tested before trimming: a line with just a comma has two cells and is kept, and a line
        // of spaces is kept as a row of one cell.
        const bool blank = row.cells.size() == 1 && row.cells[0].empty();
        if (!blank) out.push_back(std::move(row));
    }
    return out;
}

// A cell of nothing but spaces and tabs becomes empty. Quoted cells are trimmed too, since split
// does not record which cells were quoted.
std::string trimmed(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// Splits "a b c" on spaces into numbers; false if any piece is not one.
bool numbers_of(const std::string& s, std::vector<double>& out) {
    // An empty text gives true and no numbers, so callers must check the count as well. On failure
    // the numbers before the bad piece stay in out.
    std::istringstream in(s);
    std::string piece;
    while (in >> piece) {
        const char* b = piece.c_str();
        char* end = nullptr;
        // strtod sets errno when a value is out of range but never clears it, so a stale ERANGE
        // would reject a good number. The test below refuses 1e999 this way, and inf and nan
        // through isfinite.
        errno = 0;
        const double v = std::strtod(b, &end);
        if (end == b || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    return true;
}

}  // namespace

std::string Row::where() const { return header_->file + ", row " + std::to_string(row_); }

void Row::fail(const std::string& column, const std::string& message) const {
    throw Error(where() + ", column " + quoted(column) + ": " + message);
}

void Row::expected(const std::string& column, const std::string& what) const {
    fail(column, "expected " + what + ", got " + quoted(cell(column)));
}

// An undeclared column raises logic_error, which is not an Error, so a handler for bad data files
// does not catch it.
const std::string& Row::cell(const std::string& column) const {
    auto it = header_->index.find(column);
    // A reader asking for a column it did not declare is the generator's own mistake.
    if (it == header_->index.end())
        throw std::logic_error(header_->file + ": no column " + quoted(column) + " was declared");
    return cells_[it->second];
}

bool Row::empty(const std::string& column) const { return cell(column).empty(); }

int Row::whole(const std::string& column, int lo, int hi) const {
    const std::string& s = cell(column);
    const std::string what = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    int v = 0;
    // from_chars accepts no leading plus and stops at the first character that does not fit: "+5"
    // fails, and "5.0" leaves end short of the cell's end. A value too big for int is reported in
    // ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) expected(column, what);
    return v;
}

double Row::number(const std::string& column, double lo, double hi) const {
    const std::string& s = cell(column);
    std::vector<double> v;
    // The count is tested before v[0] is read, because an empty cell passes numbers_of with no
    // numbers at all. Both bounds are allowed values.
    if (!numbers_of(s, v) || v.size() != 1 || v[0] < lo || v[0] > hi)
        expected(column, "a number from " + shown(lo) + " to " + shown(hi));
    return v[0];
}

const std::string& Row::text(const std::string& column) const {
    const std::string& s = cell(column);
    if (s.empty()) expected(column, "a text");
    return s;
}

// "Yes" does not match "yes". The result refers to the row's own cell, so it lasts only as long as
// that row.
const std::string& Row::choice(const std::string& column, std::initializer_list<std::string_view> options) const {
    const std::string& s = cell(column);
    std::string list;
    for (std::string_view o : options) {
        if (s == o) return s;
        list += (list.empty() ? "" : ", ") + (o.empty() ? std::string("nothing (an empty cell)") : std::string(o));
    }
    expected(column, "one of " + list);
}

bool Row::flag(const std::string& column) const { return choice(column, {"yes", "no"}) == "yes"; }

C4 Row::color(const std::string& column) const {
    std::vector<double> v;
    const bool ok = numbers_of(cell(column), v) && (v.size() == 3 || v.size() == 4);
    // Starting from ok means a wrong count fails too, so the return reads v only when it holds 3
    // or 4 numbers. "0.2 0.4 1" passes and gets alpha 1.
    bool in_range = ok;
    for (double x : v) in_range = in_range && x >= 0 && x <= 1;
    if (!in_range) expected(column, "a colour \"r g b\" or \"r g b a\", each from 0 to 1");
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0};
}

V3 Row::vec3(const std::string& column, double lo, double hi) const {
    std::vector<double> v;
    bool ok = numbers_of(cell(column), v) && v.size() == 3;
    for (double x : v) ok = ok && x >= lo && x <= hi;
    if (!ok) expected(column, "three numbers \"x y z\", each from " + shown(lo) + " to " + shown(hi));
    return {v[0], v[1], v[2]};
}

Table Table::read(const std::filesystem::path& file, const std::vector<std::string>& columns) {
    // Binary mode keeps the line ends as they are in the file; split handles both kinds itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Error(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), columns);
}

Table Table::parse(std::string_view text, const std::string& file, const std::vector<std::string>& columns) {
    std::vector<RawRow> raw = split(text, file);
    if (raw.empty()) throw Error(file + ": empty; the first row names the columns");
    auto header = std::make_shared<Header>();
    header->file = file;
    std::string expected_list;
    for (const auto& c : columns) expected_list += (expected_list.empty() ? "" : ",") + c;
    const RawRow& head = raw.front();
    // Columns may stand in any order: a header "name,id" gives name position 0 and id position 1.
    // Once unknown, repeated and missing names are refused, the index holds exactly the expected
    // columns.
    for (std::size_t k = 0; k < head.cells.size(); ++k) {
        const std::string name = trimmed(head.cells[k]);
        bool known = false;
        for (const auto& c : columns) known = known || c == name;
        if (!known)
            throw Error(file + ", row 1: unknown column " + quoted(name) + "; the columns are " + expected_list);
        if (!header->index.emplace(name, k).second)
            throw Error(file + ", row 1: column " + quoted(name) + " appears twice");
    }
    for (const auto& c : columns)
        if (!header->index.count(c))
            throw Error(file + ", row 1: column " + quoted(c) + " is missing; the columns are " + expected_list);

    Table t;
    t.header_ = header;
    for (std::size_t r = 1; r < raw.size(); ++r) {
        RawRow& row = raw[r];
        if (row.cells.size() != head.cells.size())
            throw Error(file + ", row " + std::to_string(row.line) + ": " + std::to_string(row.cells.size()) +
                        " cells, but the header names " + std::to_string(head.cells.size()) + " columns");
        for (auto& c : row.cells) c = trimmed(c);
        t.rows_.push_back(Row(header, row.line, std::move(row.cells)));
    }
    return t;
}

void Table::expect_rows(std::size_t n, const std::string& per_row) const {
    if (rows_.size() != n)
        throw Error(file() + ": " + std::to_string(rows_.size()) + " rows below the header, expected " +
                    std::to_string(n) + " (one " + per_row + ")");
}

void Table::expect_numbered(const std::string& column) const {
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        // k starts at 0, so the third row must hold 3. A column reading 1, 2, 4 fails there, and
        // so does a repeated number.
        const int n = static_cast<int>(k) + 1;
        if (rows_[k].whole(column, 1, 1000000) != n)
            rows_[k].fail(column, "expected " + std::to_string(n) + ": the rows count 1, 2, 3... in order");
    }
}

}  // namespace gen::csv
