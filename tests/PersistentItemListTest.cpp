#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "objects/PersistentItemList.h"
#include "objects/Real.h"

namespace tarsel {
namespace {

using Model = std::vector<CItem>;

// Every handle of `list`, read each way the list offers, against the model.
void ExpectSame(const CPersistentItemList& list, const Model& model) {
    ASSERT_EQ(list.Count(), model.size());
    ASSERT_EQ(list.IsEmpty(), model.empty());
    size_t index = 0;
    for (const CItem& item : list) {
        ASSERT_TRUE(item.SameObject(model[index])) << "forward at " << index;
        ++index;
    }
    ASSERT_EQ(index, model.size());
    for (auto it = list.end(); it != list.begin();) {
        --index;
        ASSERT_TRUE((--it)->SameObject(model[index])) << "backward at " << index;
    }
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_TRUE(list[i].SameObject(model[i])) << "index " << i;
        ASSERT_TRUE(list.FromEnd(model.size() - i).SameObject(model[i])) << "from end " << i;
    }
    EXPECT_TRUE(list.FromEnd(0).IsEmpty());
    EXPECT_TRUE(list.FromEnd(model.size() + 1).IsEmpty());
}

// Random runs of every operation on the list and on a plain vector, with copies taken
// along the way; at every check the list equals the vector and each copy still equals
// the vector as it was when the copy was taken. Runs of appends and removals carry the
// length across the block, branch and root boundaries of the tree in both directions.
TEST(PersistentItemListTest, BehavesAsAPlainVectorUnderRandomOperations) {
    std::mt19937 random(20240611);
    std::vector<CItem> made;
    const auto fresh = [&] {
        made.push_back(CItem::Real(static_cast<double>(made.size())));
        return made.back();
    };
    const auto below = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };

    size_t tallest = 0;
    {
        CPersistentItemList list;
        Model model;
        std::vector<std::pair<CPersistentItemList, Model>> copies;
        for (int step = 0; step < 6000; ++step) {
            if (step % 400 == 0) {
                for (size_t i = 30000 + below(10000); i > 0; --i) {
                    model.push_back(fresh());
                    list.Append(model.back());
                }
            }
            const size_t size = model.size();
            switch (below(12)) {
                case 0:
                case 1: {
                    CItem item = fresh();
                    model.push_back(item);
                    list.Append(item);
                    break;
                }
                case 2: {
                    const size_t run = below(200);
                    for (size_t i = 0; i < run; ++i) {
                        model.push_back(fresh());
                        list.Append(model.back());
                    }
                    break;
                }
                case 3:
                    if (size) {
                        CItem last = list.TakeLast();
                        ASSERT_TRUE(last.SameObject(model.back()));
                        model.pop_back();
                    }
                    break;
                case 4: {
                    const size_t count = below(std::min<size_t>(size, 300) + 1);
                    const std::vector<CItem> taken = list.TakeLastItems(count);
                    ASSERT_EQ(taken.size(), count);
                    for (size_t i = 0; i < count; ++i)
                        ASSERT_TRUE(taken[i].SameObject(model[size - count + i]));
                    model.resize(size - count);
                    break;
                }
                case 5: {
                    // Mostly near the end, as roll and rolld do, sometimes anywhere.
                    const size_t index =
                        below(2) ? size - below(std::min<size_t>(size, 40) + 1) : below(size + 1);
                    CItem item = fresh();
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(index), item);
                    list.InsertAt(index, item);
                    break;
                }
                case 6:
                    if (size) {
                        const size_t index =
                            below(2) ? size - 1 - below(std::min<size_t>(size, 40)) : below(size);
                        model.erase(model.begin() + static_cast<std::ptrdiff_t>(index));
                        list.RemoveAt(index);
                    }
                    break;
                case 7:
                    if (size) {
                        const size_t first = below(size);
                        const size_t count = below(size - first + 1);
                        const auto from = model.begin() + static_cast<std::ptrdiff_t>(first);
                        model.erase(from, from + static_cast<std::ptrdiff_t>(count));
                        list.RemoveRange(first, count);
                    }
                    break;
                case 8:
                    copies.emplace_back(list, model);
                    if (copies.size() > 30)
                        copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(below(30)));
                    break;
                case 9:
                    // Back to an earlier copy, as undo does; the copy stays usable.
                    if (!copies.empty()) {
                        const auto& [copy, copyModel] = copies[below(copies.size())];
                        list = copy;
                        model = copyModel;
                    }
                    break;
                case 10:
                    if (below(40) == 0) {
                        list.Clear();
                        model.clear();
                    }
                    break;
                case 11: {
                    CPersistentItemList moved(std::move(list));
                    list = std::move(moved);
                    break;
                }
            }
            tallest = std::max(tallest, list.TreeHeight());
            if (step % 50 == 0 || model.size() < 100) ExpectSame(list, model);
            if (step % 500 == 0)
                for (const auto& [copy, copyModel] : copies) ExpectSame(copy, copyModel);
            if (::testing::Test::HasFatalFailure()) return;
        }
        ExpectSame(list, model);
        for (const auto& [copy, copyModel] : copies) ExpectSame(copy, copyModel);
    }
    // The runs reached a tree of three levels (more than 32,768 handles).
    EXPECT_GE(tallest, 3u);
    // Every list and copy is gone: each object is held by nothing but `made`.
    for (const CItem& item : made) ASSERT_EQ(item->RefCount(), 1);
}

TEST(PersistentItemListTest, ACopyKeepsItsContentWhileTheOriginalChanges) {
    CPersistentItemList list;
    Model model;
    for (int i = 0; i < 5000; ++i) {
        model.push_back(CItem::Real(i));
        list.Append(model.back());
    }
    const CPersistentItemList copy = list;
    const Model before = model;
    list.TakeLast();
    list.Append(CItem::Real(-1));
    list.InsertAt(10, CItem::Real(-2));
    list.RemoveAt(4000);
    ExpectSame(copy, before);
    // The handles the two share are the same objects.
    EXPECT_TRUE(list[0].SameObject(copy[0]));
}

TEST(PersistentItemListTest, BuildsFromAPlainList) {
    CItemList items;
    for (int i = 0; i < 100; ++i) items.Append(CItem::Real(i));
    const CPersistentItemList list(items);
    ExpectSame(list, items.Items());
}

}  // namespace
}  // namespace tarsel
