/*
 * Keeps a listbox's rows as a grid of cell texts in m_rows, m_columnCount cells to a row, and
 * mirrors them into a QTableWidget once one exists. Each change edits the stored rows first and
 * calls NoteControlChange, then updates the table only if WidgetOf finds it, so the control works
 * before and without its widget. CreateImpl builds the table from whatever rows exist by then.
 * SetInitialValue parses a text block into rows through AddRow and SetCell.
 */
#include "platform/Listbox.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/Exceptions.h"
#include "platform/Strings.h"
#include "platform/qt/RectControlImpl.h"

namespace fw {

namespace {

// Reuses the cell's item when there is one; only a cell with no item gets a new one, which the
// table then owns.
void ShowCell(QTableWidget* table, int row, int column, const std::string& text)
{
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(ToQString(text));
    else
        table->setItem(row, column, new QTableWidgetItem(ToQString(text)));
}

} // namespace

int32_t Listbox::ColumnCount() const
{
    return m_columnCount;
}

void Listbox::SetColumnCount(int32_t count)
{
    // At least one column always exists, so row[0] in AddRow is always there; zero or a negative
    // count becomes 1.
    m_columnCount = count < 1 ? 1 : count;
    NoteControlChange();
    // Shrinking drops the cells past the new count, and growing adds empty ones, so every row
    // keeps exactly m_columnCount cells.
    for (auto& row : m_rows)
        row.resize(size_t(m_columnCount));
    MirrorAll();
}

void Listbox::AddRow(const std::string& text)
{
    // Every column but the first starts empty; SetCell fills the others.
    std::vector<CellText> row(static_cast<size_t>(m_columnCount));
    row[0].Text = text;
    m_rows.push_back(std::move(row));
    NoteControlChange();
    // The new row's index, the one SetInitialValue passes to SetCell.
    m_lastIndex = int32_t(m_rows.size()) - 1;
    if (QTableWidget* table = WidgetOf<QTableWidget>(*this)) {
        table->insertRow(m_lastIndex);
        ShowCell(table, m_lastIndex, 0, text);
    }
}

void Listbox::DeleteAllRows()
{
    m_rows.clear();
    NoteControlChange();
    m_lastIndex = -1;
    if (QTableWidget* table = WidgetOf<QTableWidget>(*this))
        table->setRowCount(0);
}

int32_t Listbox::ListCount() const
{
    return int32_t(m_rows.size());
}

int32_t Listbox::LastIndex() const
{
    return m_lastIndex;
}

void Listbox::CheckCell(int32_t row, int32_t column) const
{
    // Both bounds are checked before any cell access, so Cell, CellValue and SetCell throw
    // OutOfBoundsException rather than index outside the vectors.
    if (row < 0 || size_t(row) >= m_rows.size())
        throw OutOfBoundsException("Listbox row " + std::to_string(row) + " does not exist ("
            + std::to_string(m_rows.size()) + " rows)");
    if (column < 0 || column >= m_columnCount)
        throw OutOfBoundsException("Listbox column " + std::to_string(column) + " does not exist ("
            + std::to_string(m_columnCount) + " columns)");
}

const std::string& Listbox::Cell(int32_t row, int32_t column) const
{
    CheckCell(row, column);
    return m_rows[size_t(row)][size_t(column)].Text;
}

double Listbox::CellValue(int32_t row, int32_t column) const
{
    CheckCell(row, column);
    const CellText& cell = m_rows[size_t(row)][size_t(column)];
    // The number is parsed from the text on first request and cached in the cell, so Value and
    // HasValue are written through a const reference; SetCell clears HasValue so the next request
    // parses the new text.
    if (!cell.HasValue) {
        cell.Value = Val(cell.Text);
        cell.HasValue = true;
    }
    return cell.Value;
}

void Listbox::SetCell(int32_t row, int32_t column, const std::string& text)
{
    CheckCell(row, column);
    CellText& cell = m_rows[size_t(row)][size_t(column)];
    // Setting the same text does nothing: no change is noted and the cached number stays.
    if (cell.Text == text)
        return;
    cell.Text = text;
    cell.HasValue = false;
    NoteControlChange();
    if (QTableWidget* table = WidgetOf<QTableWidget>(*this))
        ShowCell(table, row, column, text);
}

void Listbox::SetInitialValue(const std::string& text)
{
    DeleteAllRows();
    if (text.empty())
        return;
    // Rows end at CR, LF or CR LF; cells are separated by tabs.
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // For "a\r\nb\rc" the lines are "a", "b" and "c": the LF right after a CR is skipped so
        // the pair breaks only once. An empty line between two breaks still makes an empty row.
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text ending in a break adds no extra empty row; only a last line with characters is kept.
    if (!line.empty())
        lines.push_back(line);
    for (const auto& row : lines) {
        std::vector<std::string> cells;
        size_t start = 0;
        while (true) {
            size_t tab = row.find('\t', start);
            // A row with no tab gives one cell; "x\t\ty" gives "x", "" and "y".
            cells.push_back(row.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        AddRow(cells[0]);
        // Cells past the column count are dropped.
        for (size_t c = 1; c < cells.size() && c < size_t(m_columnCount); ++c)
            SetCell(m_lastIndex, int32_t(c), cells[c]);
    }
}

void Listbox::MirrorAll()
{
    QTableWidget* table = WidgetOf<QTableWidget>(*this);
    if (!table)
        return;
    // clearContents removes every item, so the cells with empty text are simply left with no item.
    table->clearContents();
    table->setColumnCount(m_columnCount);
    table->setRowCount(int(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (size_t c = 0; c < m_rows[r].size(); ++c) {
            if (!m_rows[r][c].Text.empty())
                ShowCell(table, int(r), int(c), m_rows[r][c].Text);
        }
    }
}

std::unique_ptr<RectControlImpl> Listbox::CreateImpl()
{
    // With no content widget to parent the table to, no implementation is made.
    QWidget* content = ContentOf(*this);
    if (!content)
        return nullptr;
    auto* table = new QTableWidget(content);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    // The table only shows cells; edits come through SetCell, never from the user.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setColumnCount(m_columnCount);
    table->setRowCount(int(m_rows.size()));
    for (size_t r = 0; r < m_rows.size(); ++r) {
        for (size_t c = 0; c < m_rows[r].size(); ++c)
            ShowCell(table, int(r), int(c), m_rows[r][c].Text);
    }
    auto impl = std::make_unique<RectControlImpl>(table);
    return impl;
}

} // namespace fw
