#include "models/NumMatrix.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// 3 x 2, element (i, j) = 10 i + j.
CSharedNumMatrix<double> Numbered() {
  CNumMatrix<double> m(3, 2);
  for (uint32_t i = 0; i < 3; ++i)
    for (uint32_t j = 0; j < 2; ++j) m(i, j) = 10.0 * i + j;
  CSharedNumMatrix<double> s;
  s = std::move(m);
  return s;
}

void ExpectNumbered(const CSharedNumMatrix<double>& m) {
  ASSERT_EQ(m.GetRows(), 3u);
  ASSERT_EQ(m.GetColumns(), 2u);
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(m[i].GetCount(), 2u) << i;
    for (uint32_t j = 0; j < 2; ++j) EXPECT_EQ(m(i, j), 10.0 * i + j) << i << ',' << j;
  }
}

const double* RowData(const CSharedNumMatrix<double>& m, uint32_t i) { return m[i].GetData(); }

}  // namespace

TEST(NumMatrix, CopiesAndMovesKeepTheValues) {
  CNumMatrix<double> a(2, 3, 1.5);
  a(1, 2) = 4;
  CNumMatrix<double> b(a);
  b(0, 0) = 9;
  EXPECT_EQ(a(0, 0), 1.5);
  EXPECT_EQ(b(1, 2), 4);
  CNumMatrix<double> c(5, 5, 0.0);
  c = a;  // a larger matrix keeps its row array; its size becomes the source's
  EXPECT_EQ(c.GetRows(), 2u);
  EXPECT_EQ(c.GetColumns(), 3u);
  EXPECT_EQ(c[1].GetCount(), 3u);
  EXPECT_EQ(c(1, 2), 4);
  CNumMatrix<double> d(std::move(c));
  EXPECT_EQ(c.GetRows(), 0u);
  EXPECT_EQ(d(1, 2), 4);
  d = std::move(b);
  EXPECT_EQ(d(0, 0), 9);
  EXPECT_EQ(b.GetRows(), 0u);
}

// A change of a copy is the copy's alone, and a change of the source is the
// source's alone; a pointer into the rows read before the change keeps
// reading the unchanged values.
TEST(SharedNumMatrix, ACopyAndItsSourceChangeApart) {
  const auto source = Numbered();
  auto copy = source;
  EXPECT_EQ(RowData(copy, 1), RowData(source, 1));  // shared until written
  const double* before = RowData(copy, 1);
  copy(1, 1) = -1;
  EXPECT_EQ(copy(1, 1), -1);
  EXPECT_NE(RowData(copy, 1), before);
  EXPECT_EQ(before, RowData(source, 1));
  EXPECT_EQ(before[1], 11);
  ExpectNumbered(source);

  // The other way: the source is written while a copy holds its rows.
  auto changing = Numbered();
  const auto kept = changing;
  const double* keptRow = RowData(kept, 2);
  changing.Resize(4, 2);
  changing[2].Fill(7);
  EXPECT_EQ(changing(2, 0), 7);
  EXPECT_EQ(changing.GetRows(), 4u);
  ExpectNumbered(kept);
  EXPECT_EQ(RowData(kept, 2), keptRow);
  EXPECT_EQ(keptRow[0], 20);
}

// Once the copy holds its own rows, a pointer taken from them stays on them
// through later writes: a matrix that no other shares is written in place.
TEST(SharedNumMatrix, APointerTakenAfterTheFirstWriteStaysOnTheRow) {
  const auto source = Numbered();
  auto copy = source;
  double* p = &copy(0, 1);
  copy(2, 0) = 5;
  copy.Fill(3);
  *p = 8;
  EXPECT_EQ(copy(0, 1), 8);
  EXPECT_EQ(&copy(0, 1), p);
  EXPECT_EQ(copy(2, 0), 3);
  CNumMatrix<double>& own = copy;  // the writers' reference road
  EXPECT_EQ(&own(0, 1), p);
  ExpectNumbered(source);
}

// A copy of a copy: three matrices on one storage, each written apart.
TEST(SharedNumMatrix, ACopyOfACopyIsIndependentOfBoth) {
  auto first = Numbered();
  auto second = first;
  auto third = second;
  const double* shared = RowData(first, 0);
  EXPECT_EQ(RowData(third, 0), shared);
  third(0, 0) = 100;
  ExpectNumbered(first);
  ExpectNumbered(second);
  EXPECT_EQ(RowData(second, 0), shared);
  second(0, 1) = 200;
  ExpectNumbered(first);
  EXPECT_EQ(RowData(first, 0), shared);
  EXPECT_EQ(third(0, 1), 1);
  EXPECT_EQ(second(0, 0), 0);
  // The first, now alone on the storage, is written in place.
  first(1, 0) = 300;
  EXPECT_EQ(RowData(first, 0), shared);
  EXPECT_EQ(second(1, 0), 10);
  EXPECT_EQ(third(1, 0), 10);
}

// Moves hand the storage over: the moved-from matrix is empty and usable, the
// moved-to one shares with whom the moved one shared, and a copy outlives
// its source.
TEST(SharedNumMatrix, MovesAndLifetimes) {
  const auto source = Numbered();
  auto copy = source;
  auto moved = std::move(copy);
  EXPECT_EQ(copy.GetRows(), 0u);
  EXPECT_EQ(copy.GetColumns(), 0u);
  EXPECT_EQ(RowData(moved, 1), RowData(source, 1));
  moved(1, 0) = -5;
  ExpectNumbered(source);
  copy.Resize(1, 1);
  copy(0, 0) = 2;
  EXPECT_EQ(copy(0, 0), 2);
  ExpectNumbered(source);

  CSharedNumMatrix<double> target = Numbered();
  target(0, 0) = 42;
  target = std::move(moved);  // move-assigned over a matrix of its own
  EXPECT_EQ(target(1, 0), -5);
  EXPECT_EQ(moved.GetRows(), 0u);

  CSharedNumMatrix<double> survivor;
  {
    auto temporary = std::make_unique<CSharedNumMatrix<double>>(Numbered());
    survivor = *temporary;
  }
  ExpectNumbered(survivor);
  survivor(2, 1) = 0;
  EXPECT_EQ(survivor(2, 1), 0);

  auto self = Numbered();
  auto& alias = self;
  self = alias;
  ExpectNumbered(self);
}

// A plain matrix given to a shared one is copied (or moved) in: later changes
// of the plain one are not seen.
TEST(SharedNumMatrix, AssignedFromAPlainMatrix) {
  CNumMatrix<double> plain(2, 2, 1.0);
  CSharedNumMatrix<double> shared;
  EXPECT_EQ(shared.GetRows(), 0u);
  shared = plain;
  plain(0, 0) = 9;
  EXPECT_EQ(shared(0, 0), 1.0);
  const auto copy = shared;
  shared = CNumMatrix<double>(1, 3, 2.0);
  EXPECT_EQ(shared.GetColumns(), 3u);
  EXPECT_EQ(copy.GetColumns(), 2u);
  EXPECT_EQ(copy(1, 1), 1.0);
}
