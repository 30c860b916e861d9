// One row of TStringGrid's store: inline short texts and the object slots kept apart.
//
// A cell text is 16 bytes. Its last byte says what the others hold: 0..15, that many Latin-1
// characters; 0x40 + n, n UTF-16 units (n <= 7); 0x80, a pointer to a heap QString (longer
// texts, which then share the caller's data). Zero bytes are the empty text, so a row grows
// by zero-filling. A grid of short texts pays no heap object per cell; reading a short text
// builds a QString from the bytes.
#include "platform/vcl/Grids.h"
#include "platform/vcl/GridsInternal.h"

#include <algorithm>
#include <cstring>

namespace vcl {

namespace {

// Where an index lands after the runs' lines are deleted; -1 for a deleted one.
int AfterDelete(int index, const TLineRuns& runs)
{
    // Runs must be in ascending order, must not overlap, and must use the numbering from before
    // the delete. With runs {2,1} and {5,2}, index 4 lands on 3, index 6 is deleted and gives -1,
    // and index 8 lands on 5.
    int removed = 0;
    for (const TLineRun& run : runs) {
        // Later runs start further right still, so none of them can shift this index.
        if (index < run.Index)
            break;
        if (index < run.Index + run.Count)
            return -1;
        removed += run.Count;
    }
    return index - removed;
}
}  // namespace

// ---- CellText

TStringGridRow::CellText::CellText() noexcept { std::memset(bytes_, 0, sizeof bytes_); }

TStringGridRow::CellText::CellText(CellText&& other) noexcept
{
    // The move takes over the raw bytes, heap pointer included. The source is then zeroed to the
    // empty text, or both destructors would delete the same QString.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof bytes_);
}

TStringGridRow::CellText& TStringGridRow::CellText::operator=(CellText&& other) noexcept
{
    // Without this test a self-move would release the text and then copy the zeroed bytes.
    if (this != &other) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memset(other.bytes_, 0, sizeof bytes_);
    }
    return *this;
}

TStringGridRow::CellText::~CellText() { release(); }

QString* TStringGridRow::CellText::heap() const
{
    // Valid only while tag() is kHeap; in the inline forms the same bytes are characters. The
    // pointer is read with memcpy because bytes_ is plain storage, not a QString* object.
    QString* text;
    std::memcpy(&text, bytes_, sizeof text);
    return text;
}

void TStringGridRow::CellText::release()
{
    // Zeroing afterwards leaves a valid empty text, so a second release, or the destructor after
    // one, deletes nothing twice.
    if (tag() == kHeap)
        delete heap();
    std::memset(bytes_, 0, sizeof bytes_);
}

QString TStringGridRow::CellText::Get() const
{
    const unsigned char t = tag();
    if (t == 0)
        return QString();
    if (t == kHeap)
        return *heap();
    // The low four bits are the unit count: tag 0x43 means three units, so six bytes are copied
    // out.
    if (t & kUtf16) {
        char16_t units[kUtf16Inline];
        std::memcpy(units, bytes_, sizeof(char16_t) * (t & 0x0F));
        return QString(reinterpret_cast<const QChar*>(units), t & 0x0F);
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes_), t);
}

void TStringGridRow::CellText::Set(const QString& text)
{
    // Picks the smallest form that fits. Six units all below 0x100 take six bytes; one unit above
    // 0xFF moves the text to the UTF-16 form, and with eight or more units that is too long as
    // well, so it goes to the heap. An empty text passes as Latin-1 with length 0 and leaves all
    // bytes zero.
    const qsizetype n = text.size();
    if (n <= kLatin1Inline) {
        const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
        bool latin1 = true;
        for (qsizetype i = 0; i < n; ++i)
            latin1 = latin1 && units[i] < 0x100;
        if (latin1) {
            release();
            for (qsizetype i = 0; i < n; ++i)
                bytes_[i] = static_cast<unsigned char>(units[i]);
            bytes_[15] = static_cast<unsigned char>(n);
            return;
        }
        if (n <= kUtf16Inline) {
            release();
            std::memcpy(bytes_, units, sizeof(char16_t) * std::size_t(n));
            bytes_[15] = static_cast<unsigned char>(kUtf16 | n);
            return;
        }
    }
    // The cell already has a heap string, so assigning to it saves a delete and a new.
    if (tag() == kHeap) {
        *heap() = text;
        return;
    }
    // Allocated before release(), so the cell keeps its old text if new throws.
    auto* stored = new QString(text);
    release();
    std::memcpy(bytes_, &stored, sizeof stored);
    bytes_[15] = kHeap;
}

void TStringGridRow::CellText::CopyFrom(const CellText& other)
{
    // An inline text has no pointer, so its bytes can be copied as they are. A heap text needs a
    // QString of this cell's own, since each cell deletes the one it points at.
    if (other.tag() != kHeap) {
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    } else if (tag() == kHeap) {
        *heap() = *other.heap();
    } else {
        auto* stored = new QString(*other.heap());
        release();
        std::memcpy(bytes_, &stored, sizeof stored);
        bytes_[15] = kHeap;
    }
}

// ---- the row

TStringGridRow::TStringGridRow() = default;
TStringGridRow::TStringGridRow(TStringGridRow&& other) noexcept = default;
TStringGridRow& TStringGridRow::operator=(TStringGridRow&& other) noexcept = default;
TStringGridRow::~TStringGridRow() = default;

QString TStringGridRow::Text(int col) const
{
    // Texts are stored only up to the last column that needed one, so a column past Count() is an
    // empty cell, not an error.
    return col >= 0 && col < Count() ? texts_[std::size_t(col)].Get() : QString();
}

bool TStringGridRow::TextEmpty(int col) const { return col < 0 || col >= Count() || texts_[std::size_t(col)].Empty(); }

void TStringGridRow::CopyPointingAt(const TStringGridRow& source)
{
    // Copying a row onto itself would destroy its own objects at the reset below.
    if (this == &source)
        return;
    slots_.reset();
    texts_.resize(source.texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i)
        texts_[i].CopyFrom(source.texts_[i]);
    // Owned and foreign objects both arrive as foreign here, so the copy never deletes them. Its
    // pointers to owned objects last only as long as the source row keeps those objects.
    source.ForEachObject([&](int col, TObject* object, bool) { SetForeign(col, object); });
}

void TStringGridRow::grow(int count)
{
    // Only ever lengthens the row. Growing may reallocate, so a reference into texts_ must not be
    // held across this call.
    if (count > Count())
        texts_.resize(std::size_t(count));
}

void TStringGridRow::SetText(int col, const QString& text)
{
    // Clearing a cell that is already empty must not lengthen the row: with three texts stored, an
    // empty text for column 9 leaves three, while "a" grows the row to ten.
    if (text.isEmpty() && TextEmpty(col))
        return;
    grow(col + 1);
    texts_[std::size_t(col)].Set(text);
}

TStringGridRow::Slot* TStringGridRow::findSlot(int col) const
{
    // The slots are sorted by column, which the binary search depends on. The returned pointer is
    // good only until a slot is inserted or erased.
    if (!slots_)
        return nullptr;
    auto it = std::lower_bound(slots_->begin(), slots_->end(), col, [](const Slot& s, int c) { return s.col < c; });
    return it != slots_->end() && it->col == col ? &*it : nullptr;
}

TStringGridRow::Slot& TStringGridRow::slot(int col)
{
    // Finds or creates the slot, inserting at the sorted position. A new one holds neither
    // pointer, which Consistent() rejects, so the caller must fill it at once.
    if (!slots_)
        slots_ = std::make_unique<std::vector<Slot>>();
    auto it = std::lower_bound(slots_->begin(), slots_->end(), col, [](const Slot& s, int c) { return s.col < c; });
    if (it == slots_->end() || it->col != col)
        it = slots_->insert(it, Slot{col, nullptr, nullptr});
    return *it;
}

void TStringGridRow::dropSlot(int col)
{
    if (!slots_)
        return;
    auto it = std::lower_bound(slots_->begin(), slots_->end(), col, [](const Slot& s, int c) { return s.col < c; });
    // Erasing the slot also deletes an object it owns; a foreign one is just forgotten.
    if (it != slots_->end() && it->col == col)
        slots_->erase(it);
    // An empty list is never kept: a row without objects has a null slots_, and Consistent()
    // checks for that.
    if (slots_->empty())
        slots_.reset();
}

TObject* TStringGridRow::Object(int col) const
{
    const Slot* s = findSlot(col);
    return s ? (s->owned ? s->owned.get() : s->foreign) : nullptr;
}

bool TStringGridRow::Owns(int col) const
{
    const Slot* s = findSlot(col);
    return s && s->owned;
}

void TStringGridRow::SetOwned(int col, std::unique_ptr<TObject> object)
{
    // Null clears the cell, whichever kind of object it held, so no slot is left with nothing in
    // it.
    if (!object) {
        dropSlot(col);
        return;
    }
    Slot& s = slot(col);
    s.foreign = nullptr;
    // The assignment deletes the object the cell owned before, if there was one.
    s.owned = std::move(object);
}

void TStringGridRow::SetForeign(int col, TObject* object)
{
    if (!object) {
        dropSlot(col);
        return;
    }
    Slot& s = slot(col);
    // The cell's own object is deleted here, since a slot holds either an owned or a foreign
    // pointer, not both.
    s.owned.reset();
    s.foreign = object;
}

std::unique_ptr<TObject> TStringGridRow::TakeOwned(int col)
{
    Slot* s = findSlot(col);
    // A foreign object is not handed out: the result is null and its slot stays.
    if (!s || !s->owned)
        return nullptr;
    // Moved out before dropSlot(), which would otherwise delete the object along with the slot.
    std::unique_ptr<TObject> out = std::move(s->owned);
    dropSlot(col);
    return out;
}

void TStringGridRow::SwapCells(int a, int b)
{
    if (a == b)
        return;
    grow(std::max(a, b) + 1);
    std::swap(texts_[std::size_t(a)], texts_[std::size_t(b)]);
    if (!slots_)
        return;
    // Objects stay in their slots and only the column numbers are exchanged. The else keeps a slot
    // just renamed from a to b from being renamed back.
    for (Slot& s : *slots_) {
        if (s.col == a)
            s.col = b;
        else if (s.col == b)
            s.col = a;
    }
    // The new numbers may be out of order, and findSlot() needs them ascending.
    std::sort(slots_->begin(), slots_->end(), [](const Slot& x, const Slot& y) { return x.col < y.col; });
}

TStringGridRow::Slot TStringGridRow::takeSlot(int col)
{
    // Empties the cell and hands its object over with its ownership. Both pointers are null if the
    // cell had no slot.
    Slot out{col, nullptr, nullptr};
    if (Slot* s = findSlot(col)) {
        out.owned = std::move(s->owned);
        out.foreign = s->foreign;
        dropSlot(col);
    }
    return out;
}

void TStringGridRow::SwapCells(TStringGridRow& rowA, int colA, TStringGridRow& rowB, int colB)
{
    if (&rowA == &rowB) {
        rowA.SwapCells(colA, colB);
        return;
    }
    rowA.grow(colA + 1);
    rowB.grow(colB + 1);
    std::swap(rowA.texts_[std::size_t(colA)], rowB.texts_[std::size_t(colB)]);
    // Both slots are taken out before either is refilled; storing into an occupied cell would
    // delete the object still waiting to cross over.
    Slot a = rowA.takeSlot(colA);
    Slot b = rowB.takeSlot(colB);
    if (b.owned)
        rowA.SetOwned(colA, std::move(b.owned));
    else if (b.foreign)
        rowA.SetForeign(colA, b.foreign);
    if (a.owned)
        rowB.SetOwned(colB, std::move(a.owned));
    else if (a.foreign)
        rowB.SetForeign(colB, a.foreign);
}

void TStringGridRow::DeleteColumns(const TLineRuns& runs)
{
    if (runs.empty())
        return;
    // A row whose texts end before the first deleted column has no text to shift.
    if (Count() > runs.front().Index) {
        std::size_t out = std::size_t(runs.front().Index);
        // Kept texts slide left over the deleted ones in one pass. out never gets ahead of in, so
        // no text is overwritten before it has been read.
        for (std::size_t in = out; in < texts_.size(); ++in)
            if (AfterDelete(int(in), runs) >= 0)
                texts_[out++] = std::move(texts_[in]);
        texts_.resize(out);
    }
    if (slots_) {
        std::vector<Slot> kept;
        for (Slot& s : *slots_) {
            const int col = AfterDelete(s.col, runs);
            if (col < 0)
                continue;  // an owned object goes with its cell
            kept.push_back(Slot{col, std::move(s.owned), s.foreign});
        }
        *slots_ = std::move(kept);
        if (slots_->empty())
            slots_.reset();
    }
}

void TStringGridRow::InsertColumns(const TLineRuns& runs)
{
    if (runs.empty())
        return;
    if (Count() > runs.front().Index) {
        // Sized to where the last stored text lands. Positions that receive no text stay empty,
        // and those are the inserted columns.
        std::vector<CellText> moved(std::size_t(LineAfterInsert(Count() - 1, runs) + 1));
        for (int in = 0; in < Count(); ++in)
            moved[std::size_t(LineAfterInsert(in, runs))] = std::move(texts_[std::size_t(in)]);
        texts_ = std::move(moved);
    }
    // There is no sort afterwards, so this relies on LineAfterInsert() keeping columns in
    // ascending order.
    if (slots_)
        for (Slot& s : *slots_)
            s.col = LineAfterInsert(s.col, runs);
}

void TStringGridRow::MoveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0)
        return;
    // If both columns lie past the stored texts, everything between them is empty and nothing
    // needs to move.
    if (Count() > std::min(from, to)) {
        grow(std::max(from, to) + 1);
        // Rotates only the span between the two columns. For A B C D, moving 1 to 3 gives A C D B,
        // and moving 3 to 1 gives A D B C.
        if (from < to)
            std::rotate(texts_.begin() + from, texts_.begin() + from + 1, texts_.begin() + to + 1);
        else
            std::rotate(texts_.begin() + to, texts_.begin() + from, texts_.begin() + from + 1);
    }
    if (!slots_)
        return;
    // Same shift as the texts: moving 1 to 3 sends slot 1 to 3, slot 2 to 1 and slot 3 to 2.
    for (Slot& s : *slots_) {
        if (s.col == from)
            s.col = to;
        else if (from < to && s.col > from && s.col <= to)
            --s.col;
        else if (from > to && s.col >= to && s.col < from)
            ++s.col;
    }
    std::sort(slots_->begin(), slots_->end(), [](const Slot& x, const Slot& y) { return x.col < y.col; });
}

bool TStringGridRow::Consistent() const
{
    if (!slots_)
        return true;
    // Slots must have ascending columns without duplicates, and exactly one of the two pointers
    // set; the comparison below is true when both or neither are.
    for (std::size_t i = 0; i < slots_->size(); ++i) {
        const Slot& s = (*slots_)[i];
        if (s.col < 0 || bool(s.owned) == (s.foreign != nullptr))
            return false;
        if (i > 0 && (*slots_)[i - 1].col >= s.col)
            return false;
    }
    return !slots_->empty();
}

}  // namespace vcl
