/*
 * Checks how BrainOntology loads structure tables in the header form and the fixed-column form,
 * how its lookups fall back to the No Annotation record at index 0, the bit masks for one
 * structure, its subtree or its children, the levels it assigns, and the errors it throws. Each
 * test writes table text into a temporary file with Load and inspects the records that come back.
 * Bits turns a mask's stored words into absolute bit numbers, and one test compares every mask
 * operation with answers that ScrambledTree computes on its own from a plain parent table. Large
 * inputs probe the 65535-line limit and deep chains loaded on a thread with a small stack.
 */
#include "atlas/BrainOntology.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <bitset>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Writes the text to a temporary file and builds the ontology from it before returning, while the
// folder still exists; the three flags go straight to the constructor.
std::shared_ptr<BrainOntology> Load(const std::string& text, bool parentsAreIds, bool hasHeader,
                                    bool hasSpatialObject = true)
{
    TemporaryFolder folder;
    std::string path = folder.Write("ontology.csv", text).string();
    return std::make_shared<BrainOntology>(path.c_str(), parentsAreIds, hasHeader, hasSpatialObject);
}

// Lists the set bits of a mask as absolute bit numbers in ascending order. A mask keeps words only
// from firstWord on, so bit i of the stored words is bit firstWord * 64 + i overall: with
// firstWord 1 and bit 3 of words[0] set, the result is 67.
std::vector<unsigned> Bits(const StructureMask& mask)
{
    std::vector<unsigned> bits;
    for (std::size_t i = 0; i < mask.words.size() * 64; ++i) {
        // Shift binds tighter than &, so this tests bit i % 64 of word i / 64, low bit first.
        if (mask.words[i / 64] >> (i % 64) & 1)
            bits.push_back(static_cast<unsigned>(mask.firstWord * 64 + i));
    }
    return bits;
}

std::vector<int> Indices(const std::vector<const BrainStructure*>& records)
{
    std::vector<int> indices;
    for (const BrainStructure* record : records)
        indices.push_back(record->index);
    return indices;
}

// The vector starts with a null entry, so the test passes only if ListStructuresInSet replaces the
// vector's contents; if it appended, Indices would dereference the null pointer.
std::vector<int> Indices(const BrainOntology& ontology, const StructureMask& set)
{
    std::vector<const BrainStructure*> records = {nullptr};
    ontology.ListStructuresInSet(set, &records);
    return Indices(records);
}

// Header form with numeric parents: byte-order mark, CR LF line ends, an
// unknown column, a blank line, a missing final line end, a child before its
// parent, a duplicate acronym (CTX) and a duplicate annotation value (4).
const char* const kOntologyV2 =
    "\xef\xbb\xbfid,name,abbreviation,parent,red,green,blue,database_id,order,unknown\r\n"
    "8,Brain,root,,10,20,30,997,1,x\r\n"
    "300,\"Cerebral cortex, layer 1\",CTX1,50,300,-1, 7x,51,2,x\r\n"
    "65537,Cerebral Cortex,CTX,997,1,1,1,50,3,x\r\n"
    "4,\"Pons, medulla\",P/M,997,1,1,1,60,4,x\r\n"
    "5,\"cortex, deep\",CTX,50,1,1,1,55,5,x\r\n"
    "\r\n"
    "4,Zeta,Z,60,1,1,1,70,6,x\r\n"
    "7,\xc3\x9cnter,ISO,12345,1,1,1,80,-3,x\r\n"
    "  +9abc,alpha,A,70,1,1,1,90,8,x";

}

// Eight data lines plus record 0 make nine records, and the blank line adds none; data records
// take indices 1 to 8 in file order.
TEST(BrainOntology, ReadsRecordsOfTheHeaderForm)
{
    auto ontology = Load(kOntologyV2, true, true);
    ASSERT_EQ(ontology->GetStructureCount(), 9);

    const BrainStructure* none = ontology->GetStructureByIndex(0);
    EXPECT_EQ(none->name, "No Annotation");
    EXPECT_EQ(none->acronym, "NA");
    EXPECT_EQ(none->shortName, "No Annotation");
    EXPECT_EQ(none->meshName, "");
    EXPECT_EQ(none->databaseId, 0);
    EXPECT_EQ(none->level, -2);
    EXPECT_FALSE(none->hasSpatialObject);
    // Record 0 has no colour of its own and reads as gray 220.
    EXPECT_EQ((std::vector<int>{none->red, none->green, none->blue}), (std::vector<int>{220, 220, 220}));

    const BrainStructure* root = ontology->GetStructureByIndex(1);
    EXPECT_EQ(root->name, "Brain");
    EXPECT_EQ(root->acronym, "root");
    // The id column gives annotationId and database_id gives databaseId.
    EXPECT_EQ(root->annotationId, 8);
    EXPECT_EQ(root->databaseId, 997);
    EXPECT_EQ(root->order, 1);
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_TRUE(root->hasSpatialObject);
    EXPECT_EQ((std::vector<int>{root->red, root->green, root->blue}), (std::vector<int>{10, 20, 30}));

    const BrainStructure* layer = ontology->GetStructureByIndex(2);
    EXPECT_EQ(layer->name, "Cerebral cortex, layer 1");
    EXPECT_EQ(layer->shortName, "layer 1");
    EXPECT_EQ(layer->meshName, "CTX1");
    // Colour values are read as leading numbers that wrap to a byte: 300 gives 44, -1 gives 255
    // and " 7x" gives 7.
    EXPECT_EQ((std::vector<int>{layer->red, layer->green, layer->blue}), (std::vector<int>{44, 255, 7}));
    // Parents are database ids here, so 50 finds record 3, whose database_id is 50, although that
    // line comes after its child.
    EXPECT_EQ(layer->parent, ontology->GetStructureByIndex(3));

    // The id 65537 comes back as annotation 1.
    EXPECT_EQ(ontology->GetStructureByIndex(3)->annotationId, 1);
    EXPECT_EQ(ontology->GetStructureByIndex(4)->name, "Pons, medulla");
    // A slash in the acronym becomes an underscore in meshName.
    EXPECT_EQ(ontology->GetStructureByIndex(4)->meshName, "P_M");
    // Record 2's short name loses the part before its comma, but record 5 keeps its whole name,
    // comma included.
    EXPECT_EQ(ontology->GetStructureByIndex(5)->shortName, "cortex, deep");
    // Parent 12345 matches no database id, so record 7 has no parent.
    EXPECT_EQ(ontology->GetStructureByIndex(7)->parent, nullptr);
    EXPECT_EQ(ontology->GetStructureByIndex(7)->order, -3);
    // The id "  +9abc" reads as 9, its leading signed number.
    EXPECT_EQ(ontology->GetStructureByIndex(8)->annotationId, 9);
    EXPECT_EQ(ontology->GetStructureByIndex(8)->name, "alpha");

    // Children are listed in index order, wherever their lines stand relative to the parent's
    // line.
    EXPECT_EQ(Indices(root->children), (std::vector<int>{3, 4}));
    EXPECT_EQ(Indices(ontology->GetStructureByIndex(3)->children), (std::vector<int>{2, 5}));
    EXPECT_EQ(Indices(ontology->GetStructureByIndex(6)->children), (std::vector<int>{8}));
}

TEST(BrainOntology, LookupsFallBackOnTheNoAnnotationRecord)
{
    auto ontology = Load(kOntologyV2, true, true);
    struct Case
    {
        const char* lookup;
        const BrainStructure* found;
        int index;
    };
    // A lookup that finds nothing returns record 0, never null. A value given twice resolves to
    // the later record: annotation 4 to record 6 and acronym CTX to record 5. Acronyms match with
    // case, so "ctx" finds nothing, and index 9 is one past the last record.
    const Case cases[] = {
        {"index 8", ontology->GetStructureByIndex(8), 8},
        {"index 9", ontology->GetStructureByIndex(9), 0},
        {"annotation 0", ontology->GetStructureByAnnotationId(0), 0},
        {"annotation 1", ontology->GetStructureByAnnotationId(1), 3},
        {"annotation 4, given twice", ontology->GetStructureByAnnotationId(4), 6},
        {"annotation 299", ontology->GetStructureByAnnotationId(299), 0},
        {"annotation 300", ontology->GetStructureByAnnotationId(300), 2},
        {"annotation 301", ontology->GetStructureByAnnotationId(301), 0},
        {"annotation 65535", ontology->GetStructureByAnnotationId(65535), 0},
        {"id 50", ontology->FindStructureById(50), 3},
        {"id 0", ontology->FindStructureById(0), 0},
        {"id 999", ontology->FindStructureById(999), 0},
        {"acronym CTX, given twice", ontology->FindStructureByAcronym("CTX"), 5},
        {"acronym ctx", ontology->FindStructureByAcronym("ctx"), 0},
        {"acronym NA", ontology->FindStructureByAcronym("NA"), 0},
        {"alphabetical 9", ontology->GetStructureByAlphabeticalIndex(9), 0},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.found, nullptr) << c.lookup;
        EXPECT_EQ(c.found->index, c.index) << c.lookup;
    }
}

TEST(BrainOntology, AlphabeticalOrderIgnoresCaseAndEndsWithNoAnnotation)
{
    auto ontology = Load(kOntologyV2, true, true);
    std::vector<int> order;
    // Case is ignored, so "Cerebral Cortex" sorts before the longer "Cerebral cortex, layer 1",
    // yet No Annotation sorts after every name, not between Cerebral and Pons.
    for (unsigned i = 0; i < 9; ++i)
        order.push_back(ontology->GetStructureByAlphabeticalIndex(i)->index);
    // alpha, Brain, Cerebral Cortex, Cerebral cortex, layer 1, cortex, deep,
    // Pons, medulla, Zeta, then the name that starts with a byte above ASCII.
    EXPECT_EQ(order, (std::vector<int>{8, 1, 3, 2, 5, 4, 6, 7, 0}));
}

TEST(BrainOntology, MasksAndLevelsFollowTheTreeBelowTheFirstRecord)
{
    auto ontology = Load(kOntologyV2, true, true);
    struct Case
    {
        unsigned index;
        std::vector<unsigned> self, subtree, children;
        int level;
    };
    // Only records that descend from record 1 get a bit, each at its own index. Record 0's bit is
    // 9, one past the last index, and record 7, which has no parent, gets none. A record with
    // children and no level column gets its depth below record 1: root 0, records 3 and 4 level 1,
    // record 6 level 2. Leaves keep -2.
    const Case cases[] = {
        {0, {9}, {9}, {}, -2},
        {1, {1}, {1, 2, 3, 4, 5, 6, 8}, {3, 4}, 0},
        {2, {2}, {2}, {}, -2},
        {3, {3}, {2, 3, 5}, {2, 5}, 1},
        {4, {4}, {4, 6, 8}, {6}, 1},
        {6, {6}, {6, 8}, {8}, 2},
        {7, {}, {}, {}, -2},
        {8, {8}, {8}, {}, -2},
    };
    for (const Case& c : cases) {
        const BrainStructure* record = ontology->GetStructureByIndex(c.index);
        EXPECT_EQ(Bits(record->selfMask), c.self) << c.index;
        EXPECT_EQ(Bits(record->GetSubtreeMask()), c.subtree) << c.index;
        EXPECT_EQ(Bits(record->GetChildrenMask()), c.children) << c.index;
        EXPECT_EQ(record->level, c.level) << c.index;
    }

    // Levels come back as masks and are listed by index, so record 0 comes first although its bit
    // is the highest.
    EXPECT_EQ(Indices(*ontology, ontology->GetStructuresAtLevel(1)), (std::vector<int>{3, 4}));
    // Record 7 lies outside the tree: it has the level but no bit.
    EXPECT_EQ(Indices(*ontology, ontology->GetStructuresAtLevel(-2)), (std::vector<int>{0, 2, 5, 8}));
    EXPECT_EQ(Indices(*ontology, ontology->GetStructuresAtLevel(5)), (std::vector<int>{}));
    EXPECT_EQ(Indices(*ontology, ontology->GetStructureByIndex(4)->GetSubtreeMask()), (std::vector<int>{4, 6, 8}));
}

namespace {

// A tree of 69 records below record 1 that crosses the first word boundary
// of the masks: a ternary part with a deep chain hanging from it, listed in
// scrambled order, so children stand before and after their parents. Record
// 1's parent is record 70, which lies outside the tree together with its
// child, record 71.
struct ScrambledTree
{
    // Records 1 to 69 form the tree; kCount adds record 0 and records 70 and 71.
    static constexpr int kTreeSize = 69;
    static constexpr int kCount = 72;
    // Every bit of the ontology's selections.
    using Bitset = std::bitset<(kCount + 1) / 8 * 64>;
    // -1 marks a record without a parent; record 0 keeps it.
    std::vector<int> parents = std::vector<int>(kCount, -1);
    // Values written to the level column; record 0 keeps -2.
    std::vector<int> fileLevels = std::vector<int>(kCount, -2);

    // Rank 0 is record 1; the others are spread over records 2 to 69.
    static int IndexOfRank(int rank) { return rank == 0 ? 1 : 2 + (rank - 1) * 29 % (kTreeSize - 1); }

    ScrambledTree()
    {
        // Ranks 1 to 30 form a ternary tree, with rank r under rank (r - 1) / 3, so ranks 28 to 30
        // hang from rank 9. Ranks 31 to 68 form a chain, each under the rank before, that starts
        // from rank 30 at depth 3.
        for (int rank = 1; rank < kTreeSize; ++rank)
            parents[static_cast<std::size_t>(IndexOfRank(rank))] = IndexOfRank(rank <= 30 ? (rank - 1) / 3 : rank - 1);
        // Record 1's parent lies outside the tree, so the tree is defined by descent from record
        // 1, not by lacking a parent.
        parents[1] = 70;
        parents[71] = 70;
        // File levels cycle through -2, -1, 0 and -3 for records 1, 2, 3 and 4. Some records with
        // children therefore keep a file level of -1 or more, while those below -1 get their
        // depth.
        for (int i = 1; i < kCount; ++i)
            fileLevels[static_cast<std::size_t>(i)] = i % 4 - 3;
        // Record 70 has a child but lies outside the tree; the level -2 checks that it keeps its
        // file level and gets no depth.
        fileLevels[70] = -2;
    }

    std::string Text() const
    {
        // Parents and database ids are both offset by 1000, so the parent column points at
        // database_id. A missing parent is written as 9999, which no record has.
        std::string text = "id,abbreviation,parent,database_id,level\n";
        for (int i = 1; i < kCount; ++i) {
            int parent = parents[static_cast<std::size_t>(i)];
            text += std::to_string(i) + ",s" + std::to_string(i) + "," +
                    std::to_string(parent < 0 ? 9999 : 1000 + parent) + "," + std::to_string(1000 + i) + "," +
                    std::to_string(fileLevels[static_cast<std::size_t>(i)]) + "\n";
        }
        return text;
    }

    bool IsAncestorOrSelf(int ancestor, int i) const
    {
        // Walks up at most kCount steps and stops at -1, the parent of record 70.
        for (int depth = 0; i > 0 && depth < kCount; ++depth, i = parents[static_cast<std::size_t>(i)]) {
            if (i == ancestor)
                return true;
        }
        return false;
    }
    bool InTree(int i) const { return IsAncestorOrSelf(1, i); }
    int Depth(int i) const
    {
        int depth = 0;
        // Only records in the tree reach this, so the walk ends at record 1.
        for (; i != 1; i = parents[static_cast<std::size_t>(i)])
            ++depth;
        return depth;
    }

    // The answers, from the parent table alone.
    Bitset Self(int i) const
    {
        // Record 0's bit lies one past the last index, at kCount.
        if (i == 0)
            return Bitset().set(kCount);
        return InTree(i) ? Bitset().set(static_cast<std::size_t>(i)) : Bitset();
    }
    Bitset Subtree(int i) const
    {
        // Record 0 and records outside the tree keep only their own bits, which for records
        // outside the tree means none.
        Bitset bits = Self(i);
        for (int j = 1; i != 0 && InTree(i) && j < kCount; ++j) {
            if (IsAncestorOrSelf(i, j))
                bits.set(static_cast<std::size_t>(j));
        }
        return bits;
    }
    Bitset Children(int i) const
    {
        Bitset bits;
        // Children count only inside the tree, so record 71 is not in record 70's children mask.
        for (int j = 1; i != 0 && InTree(i) && j < kCount; ++j) {
            if (parents[static_cast<std::size_t>(j)] == i)
                bits.set(static_cast<std::size_t>(j));
        }
        return bits;
    }
    int Level(int i) const
    {
        bool hasChildren = Children(i).any();
        int fileLevel = fileLevels[static_cast<std::size_t>(i)];
        // Depth applies only to a tree record with children whose file level is below -1; any
        // other record keeps its file level.
        return i != 0 && InTree(i) && hasChildren && fileLevel < -1 ? Depth(i) : fileLevel;
    }
};

// Bitset::set throws std::out_of_range past bit 575, so a mask that reaches beyond the selection
// width fails the test.
ScrambledTree::Bitset SetOf(const StructureMask& mask)
{
    ScrambledTree::Bitset bits;
    for (unsigned bit : Bits(mask))
        bits.set(bit);
    return bits;
}

}

TEST(BrainOntology, EveryMaskOperationMatchesTheTreeWalkedByHand)
{
    const ScrambledTree tree;
    auto ontology = Load(tree.Text(), true, true);
    ASSERT_EQ(ontology->GetStructureCount(), ScrambledTree::kCount);
    // (72 + 1) / 8 = 9 words.
    const std::size_t selectionWords = (ScrambledTree::kCount + 1) / 8;

    struct Kind
    {
        const char* name;
        StructureMask (*mask)(const BrainStructure&);
        ScrambledTree::Bitset (ScrambledTree::*expected)(int) const;
    };
    // Each of the 72 records gives a self, a subtree and a children mask, 216 operands in all,
    // which are also compared in pairs below.
    const Kind kinds[] = {
        {"self", [](const BrainStructure& r) { return r.selfMask; }, &ScrambledTree::Self},
        {"subtree", [](const BrainStructure& r) { return r.GetSubtreeMask(); }, &ScrambledTree::Subtree},
        {"children", [](const BrainStructure& r) { return r.GetChildrenMask(); }, &ScrambledTree::Children},
    };
    struct Operand
    {
        std::string name;
        StructureMask mask;
        ScrambledTree::Bitset expected;
    };
    std::vector<Operand> operands;
    for (int i = 0; i < ScrambledTree::kCount; ++i) {
        for (const Kind& kind : kinds) {
            operands.push_back({std::string(kind.name) + " of " + std::to_string(i),
                                kind.mask(*ontology->GetStructureByIndex(static_cast<unsigned>(i))),
                                (tree.*kind.expected)(i)});
        }
    }

    for (const Operand& a : operands) {
        ASSERT_EQ(SetOf(a.mask), a.expected) << a.name;

        std::vector<int> listed;
        for (int i = 0; i < ScrambledTree::kCount; ++i) {
            // ListStructuresInSet is expected in index order, so record 0 comes first although its
            // bit is the highest.
            if ((tree.Self(i) & a.expected).any())
                listed.push_back(i);
        }
        EXPECT_EQ(Indices(*ontology, a.mask), listed) << a.name;

        // OR-ing into an empty selection must give the same bits and keep all nine words, however
        // few words the operand stores.
        StructureMask selection = ontology->CreateStructureMask();
        selection |= a.mask;
        EXPECT_EQ(SetOf(selection), a.expected) << a.name;
        EXPECT_EQ(selection.GetWordCount(), selectionWords) << a.name;
        // Merge with false clears the operand's bits from the full selection. What remains is the
        // complement over all 576 bits, including the bits past record 0's.
        StructureMask full = ontology->CreateFullStructureMask();
        full.Merge(a.mask, false);
        EXPECT_EQ(SetOf(full), ~a.expected) << a.name;
        EXPECT_EQ(full.GetWordCount(), selectionWords) << a.name;

        // Intersects, OR and clearing are checked for all 216 × 216 pairs.
        for (const Operand& b : operands) {
            ASSERT_EQ(a.mask.Intersects(b.mask), (a.expected & b.expected).any()) << a.name << " and " << b.name;
            StructureMask merged = a.mask;
            merged |= b.mask;
            ASSERT_EQ(SetOf(merged), a.expected | b.expected) << a.name << " with " << b.name;
            StructureMask cleared = a.mask;
            cleared.Merge(b.mask, false);
            ASSERT_EQ(SetOf(cleared), a.expected & ~b.expected) << a.name << " without " << b.name;
        }
    }

    // Depths beyond 7 in the chain are covered by the per-record loop that follows.
    for (int level = -3; level < 8; ++level) {
        ScrambledTree::Bitset expected;
        for (int i = 0; i < ScrambledTree::kCount; ++i) {
            if (tree.Level(i) == level)
                expected |= tree.Self(i);
        }
        EXPECT_EQ(SetOf(ontology->GetStructuresAtLevel(level)), expected) << level;
    }
    for (int i = 0; i < ScrambledTree::kCount; ++i)
        EXPECT_EQ(ontology->GetStructureByIndex(static_cast<unsigned>(i))->level, tree.Level(i)) << i;
}

TEST(BrainOntology, ReadsTheFixedColumnsWithParentsByAcronym)
{
    // Without a header the columns are fixed: name, acronym, parent acronym, red, green, blue,
    // annotation id, database id, a ninth column, then the level. An extra trailing column is
    // ignored, and ISO/L1 names its parent ISO before ISO's own line.
    auto ontology = Load(
        "root,grey,,1,2,3,1,8,0,0,extra\n"
        "Isocortex layer,ISO/L1,ISO,4,5,6,3,500,2,-2\n"
        "Isocortex,ISO,grey,7,8,9,2,315,1,\n"
        "Hindbrain,HB,grey,0,0,0,4,1065,3,-5\n"
        "Medulla,MY,HB,0,0,0,5,354,4,7\n"
        "Pons,P,HB,0,0,0,6,771,5,-2\n"
        "Orphan,OR,missing,0,0,0,7,9,6,3\n",
        false, false, false);
    ASSERT_EQ(ontology->GetStructureCount(), 8);
    const BrainStructure* layer = ontology->FindStructureByAcronym("ISO/L1");
    EXPECT_EQ(layer->index, 2);
    EXPECT_EQ(layer->meshName, "ISO_L1");
    // annotationId comes from the seventh column and databaseId from the eighth.
    EXPECT_EQ(layer->annotationId, 3);
    EXPECT_EQ(layer->databaseId, 500);
    EXPECT_EQ((std::vector<int>{layer->red, layer->green, layer->blue}), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(layer->parent, ontology->FindStructureByAcronym("ISO"));
    // The parent "missing" matches no acronym, so OR has no parent.
    EXPECT_EQ(ontology->FindStructureByAcronym("OR")->parent, nullptr);
    EXPECT_EQ(Indices(ontology->FindStructureById(1065)->children), (std::vector<int>{5, 6}));

    // A level from the file stays unless it is below -1 on a structure with
    // children, which then gets its depth.
    struct Case
    {
        const char* acronym;
        int level;
    };
    // ISO's empty level ends up 0, which is not below -1, so ISO keeps it although it has a child.
    // HB's -5 becomes depth 1.
    for (const Case& c : {Case{"grey", 0}, Case{"ISO", 0}, Case{"HB", 1}, Case{"MY", 7}, Case{"P", -2}, Case{"OR", 3}})
        EXPECT_EQ(ontology->FindStructureByAcronym(c.acronym)->level, c.level) << c.acronym;
    // Load passed false for the flag, so every record starts without it.
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(ontology->GetStructureByIndex(static_cast<unsigned>(i))->hasSpatialObject) << i;
}

TEST(BrainOntology, AbsentOptionalColumnsKeepTheirDefaults)
{
    // Parents name acronyms here. With no name, database_id, order or colour columns, every data
    // record keeps the defaults shown on record 0, except that databaseId is -1.
    auto ontology = Load("id,abbreviation,parent\n1,a,\n2,b,a\n3,c,a\n4,d,b\n5,e,b\n6,f,c\n", false, true);
    for (int i = 1; i <= 6; ++i) {
        const BrainStructure* record = ontology->GetStructureByIndex(static_cast<unsigned>(i));
        EXPECT_EQ(record->databaseId, -1);
        EXPECT_EQ(record->name, "No Annotation");
        EXPECT_EQ(record->order, 0);
        EXPECT_EQ((std::vector<int>{record->red, record->green, record->blue}), (std::vector<int>{220, 220, 220}));
    }
    // All six records share database id -1, and the lookup gives the last one, f.
    EXPECT_EQ(ontology->FindStructureById(-1)->acronym, "f");
    // Record 2 has children and no level column, so it gets depth 1.
    EXPECT_EQ(ontology->GetStructureByIndex(2)->level, 1);
}

TEST(BrainOntology, MasksAreSizedEightBitsPerStructure)
{
    // 999 data lines plus record 0 make 1000 structures, and (1000 + 1) / 8 = 125 words, or 8000
    // bits, with room for record 0's bit at 1000.
    std::string text = "id,abbreviation,parent\n1,root,\n";
    for (int i = 2; i < 1000; ++i)
        text += std::to_string(i) + ",s" + std::to_string(i) + ",root\n";
    auto ontology = Load(text, false, true);
    ASSERT_EQ(ontology->GetStructureCount(), 1000);
    EXPECT_EQ(ontology->CreateStructureMask().words, std::vector<std::uint64_t>(125, 0));
    StructureMask full = ontology->CreateFullStructureMask();
    EXPECT_EQ(full.words, std::vector<std::uint64_t>(125, ~std::uint64_t{0}));
    for (unsigned i = 0; i < 1000; ++i)
        EXPECT_TRUE(full.Intersects(ontology->GetStructureByIndex(i)->selfMask)) << i;
    EXPECT_EQ(Bits(ontology->GetStructureByIndex(0)->selfMask), (std::vector<unsigned>{1000}));
}

TEST(BrainOntology, HasSpatialObjectFlagsCanClimbTheAncestors)
{
    // Every flag starts off. Index 8 with climbing sets 8, 6, 4 and 1 along its parents; index 2
    // without climbing sets only 2; index 9 is past the end and sets nothing, not even record 0;
    // database id 80 is record 7; 12345 matches no record.
    auto ontology = Load(kOntologyV2, true, true, false);
    ontology->SetHasSpatialObject(8, true, true);
    ontology->SetHasSpatialObject(2, true, false);
    ontology->SetHasSpatialObject(9, true, true);
    EXPECT_TRUE(ontology->SetHasSpatialObjectById(80, true));
    EXPECT_FALSE(ontology->SetHasSpatialObjectById(12345, true));
    std::vector<int> flagged;
    for (unsigned i = 0; i < 9; ++i) {
        if (ontology->GetStructureByIndex(i)->hasSpatialObject)
            flagged.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(flagged, (std::vector<int>{1, 2, 4, 6, 7, 8}));
}

TEST(BrainOntology, RefusesFilesItCannotRead)
{
    // Five data lines make 6 structures, and (6 + 1) / 8 gives no mask words, which the load
    // refuses with invalid_argument. One more line gives one word.
    const std::string sixLines = "id,abbreviation,parent\n1,a,\n2,b,1\n3,c,1\n4,d,1\n5,e,1\n";
    struct Case
    {
        const char* what;
        std::string text;
        bool hasHeader;
        bool invalidArgument;
        std::string message;
    };
    // Read and format failures are runtime_error with text that names the file, while letters in
    // the database_id or parent column throw invalid_argument carrying only that text. Column
    // names match with case, and a data line shorter than the header is refused. Each cycle case
    // has six data lines, so the line count alone is not what gets refused.
    const Case cases[] = {
        {"empty file", "", true, false, "Could not read ontology file: %PATH%"},
        {"empty file without header", "", false, false, "Could not read ontology file: %PATH%"},
        {"empty first line", "\r\nroot,grey,,1,2,3,1,8,0,0\n", false, false, "Could not read ontology file: %PATH%"},
        {"byte-order mark alone", "\xef\xbb\xbf\n", true, false, "Could not read ontology file: %PATH%"},
        {"no parent column", "id,abbreviation,name\n1,a,b\n", true, false, "Ontology file is missing required fields."},
        {"column names differ in case", "Id,abbreviation,parent\n1,a,\n", true, false,
         "Ontology file is missing required fields."},
        {"short header line", "id,abbreviation,parent,name\n1,a,,x\n2,b,1\n", true, false,
         "Unexpected line while reading ontology file: %PATH%"},
        {"short fixed line", "root,grey,,1,2,3,1,8,0\n", false, false,
         "Unexpected line while reading ontology file: %PATH%"},
        {"database id with letters", "id,abbreviation,parent,database_id\n1,a,,12a\n", true, true, "12a"},
        {"parent with letters", "id,abbreviation,parent\n1,a,x1\n", true, true, "x1"},
        {"five data lines", sixLines, true, true, "Index exceeds selector length."},
        {"two records parent each other",
         "id,abbreviation,parent,database_id\n1,a,2,1\n2,b,1,2\n3,c,1,3\n4,d,1,4\n5,e,1,5\n6,f,1,6\n", true, false,
         "Ontology file has a cycle in its structure hierarchy: %PATH%"},
        {"record 1 its own parent", "id,abbreviation,parent,database_id\n1,a,1,1\n2,b,1,2\n3,c,1,3\n4,d,1,4\n5,e,1,5\n6,f,1,6\n",
         true, false, "Ontology file has a cycle in its structure hierarchy: %PATH%"},
        {"cycle away from the tree",
         "id,abbreviation,parent,database_id\n1,a,0,1\n2,b,1,2\n3,c,1,3\n4,d,5,4\n5,e,6,5\n6,f,4,6\n", true, false,
         "Ontology file has a cycle in its structure hierarchy: %PATH%"},
    };
    for (const Case& c : cases) {
        TemporaryFolder folder;
        std::string path = folder.Write("ontology.csv", c.text).string();
        std::string expected = c.message;
        // The path is known only once the file is written, so the placeholder is filled here.
        if (auto at = expected.find("%PATH%"); at != std::string::npos)
            expected.replace(at, 6, path);
        try {
            BrainOntology ontology(path.c_str(), true, c.hasHeader, true);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const std::invalid_argument& error) {
            EXPECT_TRUE(c.invalidArgument) << c.what;
            EXPECT_EQ(error.what(), expected) << c.what;
        } catch (const std::runtime_error& error) {
            EXPECT_FALSE(c.invalidArgument) << c.what;
            EXPECT_EQ(error.what(), expected) << c.what;
        }
    }

    TemporaryFolder folder;
    std::string missing = (folder / "missing.csv").string();
    try {
        BrainOntology ontology(missing.c_str(), true, true, true);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Could not open ontology file: " + missing);
    }
    // Six data lines are enough.
    EXPECT_EQ(Load(sixLines + "6,f,1\n", true, true)->GetStructureCount(), 7);
}

TEST(BrainOntology, HoldsAtMostSixtyFiveThousandFiveHundredThirtyFiveDataLines)
{
    std::string text = "id,abbreviation,parent\n";
    // Every parent is empty, so no record descends from another; ids 1 to 65535 fill the
    // annotation range.
    for (int i = 1; i <= 65535; ++i)
        text += std::to_string(i) + ",a" + std::to_string(i) + ",\n";
    auto ontology = Load(text, false, true);
    ASSERT_EQ(ontology->GetStructureCount(), 65536);
    EXPECT_EQ(ontology->GetStructureByIndex(65535)->acronym, "a65535");
    EXPECT_EQ(ontology->GetStructureByAnnotationId(65535)->index, 65535);
    // The last alphabetical position holds record 0, which sorts after every name.
    EXPECT_EQ(ontology->GetStructureByAlphabeticalIndex(65535)->index, 0);
    // (65536 + 1) / 8 = 8192 words.
    EXPECT_EQ(ontology->CreateStructureMask().words.size(), 8192u);

    TemporaryFolder folder;
    // One more line passes the limit.
    std::string path = folder.Write("ontology.csv", text + "65536,b,\n").string();
    try {
        BrainOntology refused(path.c_str(), false, true, true);
        ADD_FAILURE() << "loaded 65536 data lines";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Ontology file has more than 65535 structures: " + path);
    }
}

namespace {

// Carries the path into the loading thread and the ontology or the error text back out.
struct ChainLoad
{
    std::string path;
    std::shared_ptr<BrainOntology> ontology;
    std::string error;
};

// Catches every std::exception so none leaves the thread's start routine; the main thread reports
// the stored message.
void* LoadChain(void* argument)
{
    auto* load = static_cast<ChainLoad*>(argument);
    try {
        load->ontology = std::make_shared<BrainOntology>(load->path.c_str(), true, true, true);
    } catch (const std::exception& error) {
        load->error = error.what();
    }
    return nullptr;
}

}

TEST(BrainOntology, DeepHierarchyLoadsOnASmallStack)
{
    constexpr int kDepth = 8000;
    // Lines run deepest first, so each child stands before its parent. Record 1's parent 0 matches
    // no database id.
    std::string text = "id,abbreviation,parent,database_id\n1,s1,0,1\n";
    for (int id = kDepth; id >= 2; --id)
        text += std::to_string(id) + ",s" + std::to_string(id) + "," + std::to_string(id - 1) + "," +
                std::to_string(id) + "\n";
    TemporaryFolder folder;
    ChainLoad load{folder.Write("ontology.csv", text).string(), nullptr, ""};

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A 256 KiB stack, within which the 8000-deep chain must load.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, LoadChain, &load), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);

    ASSERT_TRUE(load.ontology) << load.error;
    // Id k sits k - 1 steps below record 1, so id 7999 has level 7998, and the leaf 8000 keeps -2.
    EXPECT_EQ(load.ontology->FindStructureById(kDepth - 1)->level, kDepth - 2);
    EXPECT_EQ(load.ontology->FindStructureById(kDepth)->level, -2);
    EXPECT_EQ(Bits(load.ontology->GetStructureByIndex(1)->GetSubtreeMask()).size(), static_cast<std::size_t>(kDepth));
}

TEST(BrainOntology, LargestChainAndFlatFilesLoad)
{
    constexpr int kLines = 65535;
    // Two shapes at the line limit: a chain in which each id's parent is the id before, and a flat
    // tree in which every id hangs from id 1.
    for (bool chain : {true, false}) {
        std::string text = "id,abbreviation,parent,database_id\n";
        for (int id = 1; id <= kLines; ++id)
            text += std::to_string(id) + ",s" + std::to_string(id) + "," +
                    std::to_string(id == 1 ? 0 : chain ? id - 1 : 1) + "," + std::to_string(id) + "\n";
        auto ontology = Load(text, true, true);
        const char* shape = chain ? "chain" : "flat";
        ASSERT_EQ(ontology->GetStructureCount(), kLines + 1) << shape;

        const BrainStructure* root = ontology->GetStructureByIndex(1);
        const BrainStructure* last = ontology->GetStructureByIndex(kLines);
        EXPECT_EQ(Bits(root->GetSubtreeMask()).size(), static_cast<std::size_t>(kLines)) << shape;
        // The chain's root has one child; the flat root has 65534.
        EXPECT_EQ(Bits(root->GetChildrenMask()).size(), chain ? 1u : static_cast<std::size_t>(kLines - 1)) << shape;
        EXPECT_EQ(Bits(last->GetSubtreeMask()), (std::vector<unsigned>{kLines})) << shape;
        // The last record's parent is id 65534 at level 65533 in the chain, or the root at level 0
        // in the flat tree.
        EXPECT_EQ(last->parent->level, chain ? kLines - 2 : 0) << shape;
        // Record 2's subtree reaches the last record only in the chain.
        EXPECT_TRUE(ontology->GetStructureByIndex(2)->GetSubtreeMask().Intersects(last->selfMask) == chain) << shape;
        EXPECT_EQ(Indices(*ontology, ontology->CreateFullStructureMask()).size(), static_cast<std::size_t>(kLines + 1))
            << shape;

        // Each own mask stores one word, wherever its bit lies.
        std::size_t storedWords = 0;
        for (int i = 1; i <= kLines; ++i)
            storedWords += ontology->GetStructureByIndex(static_cast<unsigned>(i))->selfMask.words.size();
        EXPECT_EQ(storedWords, static_cast<std::size_t>(kLines)) << shape;
    }
}
