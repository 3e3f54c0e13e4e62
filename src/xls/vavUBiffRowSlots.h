// An owning list of items by row number in which rows without an item cost nothing: a sheet
// whose only record stands at its last row holds one block of rows, not 65,536 empty places.
// Items sit in blocks of 256 rows; a block is made with its first item and freed with its last.
// Count() is one past the last row the list was given (as for a plain list of rows, which may
// end in empty rows), and iteration visits the held items in row order.
#pragma once

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "xls/vavXlsMessages.h"

template <class T>
class TRowSlots {
  static constexpr Integer BlockBits = 8;
  static constexpr Integer BlockRows = Integer{1} << BlockBits;
  struct TBlock {
    std::array<std::unique_ptr<T>, BlockRows> Items;
    Integer Held = 0;
  };

 public:
  TRowSlots() = default;
  TRowSlots(const TRowSlots&) = delete;
  TRowSlots& operator=(const TRowSlots&) = delete;

  Integer Count() const { return FCount; }
  // The item of a row; null for a row without one, inside the list or not.
  T* Get(Integer Row) const {
    if (Row < 0 || Row >= FCount) return nullptr;
    const TBlock* block = BlockOf(Row);
    return block ? block->Items[static_cast<size_t>(Row & (BlockRows - 1))].get() : nullptr;
  }
  // Puts Item at Row, freeing what stood there; the list grows to hold the row.
  void Set(Integer Row, std::unique_ptr<T> Item) {
    if (Row < 0) throw std::out_of_range("row");
    Place(Row, std::move(Item));
    if (Row >= FCount) FCount = Row + 1;
  }
  // Takes the item of a row out, leaving the row empty.
  std::unique_ptr<T> Take(Integer Row) {
    if (Row < 0 || Row >= FCount) return nullptr;
    return Place(Row, nullptr);
  }
  // Number empty rows before Row; the rows from Row on move down by Number.
  void Insert(Integer Row, Integer Number) {
    if (Number <= 0 || Row < 0) return;
    std::vector<Integer> moved;
    for (Integer r = Next(Row); r < FCount; r = Next(r + 1)) moved.push_back(r);
    for (auto r = moved.rbegin(); r != moved.rend(); ++r) Place(*r + Number, Place(*r, nullptr));
    FCount = std::max(FCount, Row) + Number;
  }
  // Frees rows Row..Row+Number-1 (those inside the list); the rows after them move up.
  void Erase(Integer Row, Integer Number) {
    if (Number <= 0 || Row < 0 || Row >= FCount) return;
    const Integer last = Number > FCount - Row ? FCount : Row + Number;
    for (Integer r = Next(Row); r < last; r = Next(r + 1)) Place(r, nullptr);
    for (Integer r = Next(last); r < FCount; r = Next(r + 1)) Place(r - (last - Row), Place(r, nullptr));
    FCount -= last - Row;
  }
  // Keeps rows 0..NewCount-1; a longer list ends in empty rows.
  void Resize(Integer NewCount) {
    if (NewCount < FCount) Erase(std::max(NewCount, 0), FCount);
    else FCount = NewCount;
  }
  void Clear() {
    FBlocks.clear();
    FCount = 0;
  }
  // The first row at or after Row that holds an item; Count() when none does.
  Integer Next(Integer Row) const {
    Row = std::max(Row, 0);
    while (Row < FCount) {
      const TBlock* block = BlockOf(Row);
      if (!block) {
        Row = (Row | (BlockRows - 1)) + 1;
        continue;
      }
      for (; Row < FCount; ++Row) {
        if (block->Items[static_cast<size_t>(Row & (BlockRows - 1))]) return Row;
        if ((Row & (BlockRows - 1)) == BlockRows - 1) {
          ++Row;
          break;
        }
      }
    }
    return FCount;
  }

  // The held items in row order; Row() tells where the iterator stands.
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::unique_ptr<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = std::unique_ptr<T>*;
    using reference = std::unique_ptr<T>&;
    iterator(const TRowSlots* Owner, Integer Row) : FOwner(Owner), FRow(Row) {}
    reference operator*() const { return FOwner->BlockOf(FRow)->Items[static_cast<size_t>(FRow & (BlockRows - 1))]; }
    pointer operator->() const { return &**this; }
    iterator& operator++() {
      FRow = FOwner->Next(FRow + 1);
      return *this;
    }
    bool operator==(const iterator& Other) const { return FRow == Other.FRow; }
    Integer Row() const { return FRow; }

   private:
    const TRowSlots* FOwner;
    Integer FRow;
  };
  iterator begin() const { return iterator(this, Next(0)); }
  iterator end() const { return iterator(this, FCount); }

 private:
  TBlock* BlockOf(Integer Row) const {
    const size_t b = static_cast<size_t>(Row >> BlockBits);
    return b < FBlocks.size() ? FBlocks[b].get() : nullptr;
  }
  // Puts Item (or nothing) at Row and gives back what stood there; Count() is left alone.
  std::unique_ptr<T> Place(Integer Row, std::unique_ptr<T> Item) {
    const size_t b = static_cast<size_t>(Row >> BlockBits);
    if (b >= FBlocks.size()) {
      if (!Item) return nullptr;
      FBlocks.resize(b + 1);
    }
    std::unique_ptr<TBlock>& block = FBlocks[b];
    if (!block) {
      if (!Item) return nullptr;
      block = std::make_unique<TBlock>();
    }
    std::unique_ptr<T>& slot = block->Items[static_cast<size_t>(Row & (BlockRows - 1))];
    std::unique_ptr<T> old = std::move(slot);
    slot = std::move(Item);
    block->Held += (slot ? 1 : 0) - (old ? 1 : 0);
    if (block->Held == 0) {
      // The block goes, and the directory shrinks to its last block that holds items.
      block.reset();
      while (!FBlocks.empty() && !FBlocks.back()) FBlocks.pop_back();
    }
    return old;
  }

  std::vector<std::unique_ptr<TBlock>> FBlocks;
  Integer FCount = 0;
};
