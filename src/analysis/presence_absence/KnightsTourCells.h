// The knight's tour's cells a candidate would take: a cell is open when it is empty and its
// column and its row are below their observed totals. Most of the tour's steps are misses, and
// a miss changes nothing, so the open cells are kept up to date on the few steps that place or
// clear a cell, as a byte per cell (one look-up a step) and as a list (a scan of a run of
// misses compares candidates with the few open cells). The columns and rows with room are
// listed as well: a placement or clear visits only those, and in a jammed tour they are few.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/common/MatrixTypes.h"
#include "analysis/presence_absence/KnightsTourScan.h"

// A set of the numbers below a bound with its members in a list: adding and removing take
// constant time (a removal moves the last member into the gap).
class ListedSet {
 public:
  void Reset(size_t Bound) {
    members_.clear();
    members_.reserve(Bound);
    place_.resize(Bound);
  }
  void Add(uint32_t X) {
    place_[X] = static_cast<uint32_t>(members_.size());
    members_.push_back(X);
  }
  void Remove(uint32_t X) {
    const uint32_t last = members_.back();
    members_[place_[X]] = last;
    place_[last] = place_[X];
    members_.pop_back();
  }
  const std::vector<uint32_t>& Members() const { return members_; }

 private:
  std::vector<uint32_t> members_;
  std::vector<uint32_t> place_;  // a member's place in members_
};

class KnightsTourCells {
 public:
  // A tour's start: no cell filled, the room of column c and row r their observed totals.
  // Columns 1 .. C, rows 1 .. R.
  void Begin(const Matrix& Observed, int32_t C, int32_t R) {
    C_ = C;
    R_ = R;
    shift_ = std::bit_width(static_cast<uint32_t>(R));  // 2^shift >= R + 1
    // 3 bytes past the last cell for the scan's 4-byte reads.
    open_.assign(((static_cast<size_t>(C) + 1) << shift_) + 3, 0);
    openCells_.Reset(open_.size());
    columnRoom_.assign(static_cast<size_t>(C) + 1, 0);
    rowRoom_.assign(static_cast<size_t>(R) + 1, 0);
    roomColumns_.Reset(columnRoom_.size());
    roomRows_.Reset(rowRoom_.size());
    for (int32_t c = 1; c <= C; ++c)
      if ((columnRoom_[c] = Observed[c][0]) > 0) roomColumns_.Add(static_cast<uint32_t>(c));
    for (int32_t r = 1; r <= R; ++r)
      if ((rowRoom_[r] = Observed[0][r]) > 0) roomRows_.Add(static_cast<uint32_t>(r));
    for (const uint32_t c : roomColumns_.Members())
      for (const uint32_t r : roomRows_.Members()) Open(static_cast<int32_t>(c), static_cast<int32_t>(r));
    // A scan takes its open cells' states from these rather than dividing each time.
    columnFrom_.resize(static_cast<size_t>(C) + 2);
    for (uint32_t c = 0; c <= static_cast<uint32_t>(C) + 1; ++c) columnFrom_[c] = DrawFrom(c, static_cast<uint32_t>(C) + 1);
    rowFrom_.resize(static_cast<size_t>(R) + 2);
    for (uint32_t r = 0; r <= static_cast<uint32_t>(R) + 1; ++r) rowFrom_[r] = DrawFrom(r, static_cast<uint32_t>(R) + 1);
  }

  bool IsOpen(int32_t c, int32_t r) const { return open_[At(c, r)] != 0; }
  // Cell [c][r] at Bytes()[(c << Shift()) + r], 1 when open; the bytes stay in place until the
  // next Begin.
  const uint8_t* Bytes() const { return open_.data(); }
  int Shift() const { return shift_; }
  int64_t OpenCount() const { return static_cast<int64_t>(openCells_.Members().size()); }

  // Cell [c][r], open, was filled.
  void Placed(int32_t c, int32_t r) {
    Close(c, r);
    if (--columnRoom_[c] == 0) {
      roomColumns_.Remove(static_cast<uint32_t>(c));
      for (const uint32_t k : roomRows_.Members()) Close(c, static_cast<int32_t>(k));
    }
    if (--rowRoom_[r] == 0) {
      roomRows_.Remove(static_cast<uint32_t>(r));
      for (const uint32_t k : roomColumns_.Members()) Close(static_cast<int32_t>(k), r);
    }
  }

  // Cell [c][r] of S, filled, was emptied. A column or row that was full had every cell
  // closed; now its empty cells in the rows or columns with room open.
  void Cleared(int32_t c, int32_t r, const Matrix& S) {
    if (columnRoom_[c]++ == 0) {
      roomColumns_.Add(static_cast<uint32_t>(c));
      const int32_t* column = S[c];
      for (const uint32_t k : roomRows_.Members())
        if (column[k] == 0) Open(c, static_cast<int32_t>(k));
    }
    if (rowRoom_[r]++ == 0) {
      roomRows_.Add(static_cast<uint32_t>(r));
      for (const uint32_t k : roomColumns_.Members())
        if (S[k][r] == 0) Open(static_cast<int32_t>(k), r);
    }
    Open(c, r);
  }

  // What a scan of a run of misses reads.
  MissScanCells ScanCells() const {
    MissScanCells k;
    k.Columns = static_cast<uint32_t>(C_) + 1;
    k.Rows = static_cast<uint32_t>(R_) + 1;
    k.Shift = shift_;
    k.Open = open_.data();
    k.OpenCells = openCells_.Members().data();
    k.OpenCount = OpenCount();
    k.ColumnFrom = columnFrom_.data();
    k.RowFrom = rowFrom_.data();
    return k;
  }

 private:
  size_t At(int32_t c, int32_t r) const { return (static_cast<size_t>(c) << shift_) + static_cast<size_t>(r); }
  void Open(int32_t c, int32_t r) {
    const size_t cell = At(c, r);
    if (open_[cell]) return;
    open_[cell] = 1;
    openCells_.Add(static_cast<uint32_t>(cell));
  }
  void Close(int32_t c, int32_t r) {
    const size_t cell = At(c, r);
    if (!open_[cell]) return;
    open_[cell] = 0;
    openCells_.Remove(static_cast<uint32_t>(cell));
  }

  int32_t C_ = 0, R_ = 0;
  int shift_ = 0;
  std::vector<uint8_t> open_;  // cell [c][r] at (c << shift_) + r
  ListedSet openCells_;        // the open cells' places in open_
  std::vector<int32_t> columnRoom_, rowRoom_;  // index 0 unused
  ListedSet roomColumns_, roomRows_;           // those with room
  std::vector<uint32_t> columnFrom_, rowFrom_;  // DrawFrom of each column and row, and of C + 1, R + 1
};
