// A byte grid indexed (row, column), rows and columns from 0: the maze and the trail.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

namespace tessary {

class ByteGrid {
 public:
  ByteGrid() = default;
  ByteGrid(int lastRow, int lastCol) { Reallocate(lastRow, lastCol); }

  // Rows 0 To lastRow, columns 0 To lastCol, every position 0; old contents are discarded. When
  // the memory cannot be had (std::bad_alloc) the grid stays as it was.
  void Reallocate(int lastRow, int lastCol) {
    assert(lastRow >= 0 && lastCol >= 0);
    data_.assign(static_cast<std::size_t>(lastRow + 1) * static_cast<std::size_t>(lastCol + 1), 0);
    rows_ = lastRow + 1;
    cols_ = lastCol + 1;
  }
  void Erase() {
    rows_ = cols_ = 0;
    data_.clear();
    data_.shrink_to_fit();
  }

  bool Empty() const { return data_.empty(); }
  int LastRow() const { return rows_ - 1; }
  int LastCol() const { return cols_ - 1; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool Contains(int row, int col) const {
    return row >= 0 && row < rows_ && col >= 0 && col < cols_;
  }

  std::uint8_t& operator()(int row, int col) {
    assert(Contains(row, col));
    return data_[Index(row, col)];
  }
  std::uint8_t operator()(int row, int col) const {
    assert(Contains(row, col));
    return data_[Index(row, col)];
  }
  // Read with a default outside the grid.
  std::uint8_t At(int row, int col, std::uint8_t outside = 0) const {
    return Contains(row, col) ? data_[Index(row, col)] : outside;
  }

  std::uint8_t* Data() { return data_.data(); }
  const std::uint8_t* Data() const { return data_.data(); }
  friend bool operator==(const ByteGrid&, const ByteGrid&) = default;

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<std::uint8_t> data_;
};

}  // namespace tessary
