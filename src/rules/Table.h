#pragma once
// Keyed rule tables that keep the order of their data file.
//
// Rows are looked up by their Chinese key and walked in file order, so every
// walk over a table is the same on every run. A row, once stored, keeps its
// address for the life of the table: replacing a row (test fixtures) assigns
// in place, so pointers handed out earlier stay valid.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rules {

template <typename Row>
class Table {
 public:
  const Row* find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : rows_[it->second].get();
  }
  bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }

  // Adds the row at the end, or replaces the row stored under the same key
  // where it stands.
  const Row& put(const std::string& key, Row row) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      *rows_[it->second] = std::move(row);
      return *rows_[it->second];
    }
    index_.emplace(key, rows_.size());
    keys_.push_back(key);
    rows_.push_back(std::make_unique<Row>(std::move(row)));
    return *rows_.back();
  }

  void clear() {
    rows_.clear();
    keys_.clear();
    index_.clear();
  }
  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const Row& at(std::size_t i) const { return *rows_.at(i); }
  const std::string& keyAt(std::size_t i) const { return keys_.at(i); }

  class const_iterator {
   public:
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    const_iterator() = default;
    const_iterator(const Table* t, std::size_t i) : t_(t), i_(i) {}
    const Row& operator*() const { return t_->at(i_); }
    const Row* operator->() const { return &t_->at(i_); }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      auto c = *this;
      ++i_;
      return c;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const Table* t_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, rows_.size()}; }

 private:
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::string> keys_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// A small map from names to values inside a row (terrain -> fitness, stat ->
// amount), kept in file order.
template <typename T>
class NamedMap {
 public:
  using Entry = std::pair<std::string, T>;
  NamedMap() = default;
  explicit NamedMap(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  const T* find(std::string_view key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  // The value for key, or fallback when the map has no entry for it.
  T get(std::string_view key, T fallback) const {
    const T* v = find(key);
    return v ? *v : fallback;
  }
  // Sets key, keeping its place when present.
  void set(const std::string& key, T value) {
    for (auto& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.emplace_back(key, std::move(value));
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const NamedMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace rules
