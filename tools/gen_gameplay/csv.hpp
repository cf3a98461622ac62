#pragma once
// Designer tables as CSV: a header row naming the columns, then one row per
// entry. Cells are read by column name with their type and range checked, so
// a bad cell fails with the file, the row (the file's line number, the header
// being row 1) and the column, and says what was expected.
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gen_gameplay/model.hpp"

namespace gen::csv {

// What every bad data file raises; the message is complete as it stands.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Table;

// What every row of a table shares: the file's name and the header.
struct Header {
    std::string file;
    std::map<std::string, std::size_t> index;
};

class Row {
public:
    int whole(const std::string& column, int lo, int hi) const;
    double number(const std::string& column, double lo, double hi) const;
    // A non-empty text.
    const std::string& text(const std::string& column) const;
    // One of `options`, spelled exactly.
    const std::string& choice(const std::string& column, std::initializer_list<std::string_view> options) const;
    // "yes" or "no".
    bool flag(const std::string& column) const;
    // "r g b" or "r g b a", each 0..1; alpha defaults to 1.
    C4 color(const std::string& column) const;
    // "x y z".
    V3 vec3(const std::string& column, double lo, double hi) const;
    bool empty(const std::string& column) const;

    int row() const { return row_; }
    // "FILE, row N": the start of every message about this row.
    std::string where() const;
    // "FILE, row N, column "C": MESSAGE".
    [[noreturn]] void fail(const std::string& column, const std::string& message) const;

private:
    friend class Table;
    Row(std::shared_ptr<const Header> header, int row, std::vector<std::string> cells)
        : header_(std::move(header)), row_(row), cells_(std::move(cells)) {}
    const std::string& cell(const std::string& column) const;
    [[noreturn]] void expected(const std::string& column, const std::string& what) const;

    std::shared_ptr<const Header> header_;
    int row_;
    std::vector<std::string> cells_;
};

class Table {
public:
    // Reads `file`; `columns` are the ones the reader expects, all of them
    // required and no others allowed (a misspelt header is caught here).
    static Table read(const std::filesystem::path& file, const std::vector<std::string>& columns);
    // The same from text already in memory; `file` names it in messages.
    static Table parse(std::string_view text, const std::string& file, const std::vector<std::string>& columns);

    const std::string& file() const { return header_->file; }
    const std::vector<Row>& rows() const& { return rows_; }
    // `for (row : Table::read(...).rows())` would walk a table already gone.
    const std::vector<Row>& rows() && = delete;
    std::size_t size() const { return rows_.size(); }
    // Fails unless there are exactly `n` rows, saying what one row stands for.
    void expect_rows(std::size_t n, const std::string& per_row) const;
    // Fails unless `column` counts 1, 2, 3... down the rows.
    void expect_numbered(const std::string& column) const;

private:
    std::shared_ptr<const Header> header_;
    std::vector<Row> rows_;
};

}  // namespace gen::csv
