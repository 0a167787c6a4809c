// THiveKey and the registry's name rules.
#include "platform/registry/hive.h"

#include "platform/system/name_encoding.h"

#include <algorithm>

static char16_t Upper(char16_t c)
{
    // ASCII letters are mapped directly; every other UTF-16 unit goes through QChar::toUpper, one
    // unit at a time.
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c;
    return QChar::toUpper(c);
}

// The first unit that differs after upper-casing decides the order; if the shorter name is a
// prefix of the longer, it sorts first. For example, "abc" against "ABD" gives -1 at 'C' < 'D',
// and "ab" against "ABC" gives -1 by length.
int CompareRegNames(const QString& A, const QString& B)
{
    const qsizetype n = std::min(A.size(), B.size());
    const QChar* a = A.constData();
    const QChar* b = B.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // Units that are already equal skip the case mapping.
        if (a[i] == b[i])
            continue;
        const char16_t ua = Upper(a[i].unicode());
        const char16_t ub = Upper(b[i].unicode());
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// No control character, and a text that EncodeName and DecodeName give back unchanged: valid
// UTF-16 always is; a lone surrogate only may be (one that stands for a byte, see DecodeName).
static bool IsNameText(const QString& Name)
{
    bool loneSurrogate = false;
    const qsizetype size = Name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Name.at(i).unicode();
        if (c < 0x20 || c == 0x7F)
            return false;
        // A high surrogate followed by a low one is a valid pair and is stepped over as one; any
        // other surrogate is lone.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(Name.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            loneSurrogate = true;
    }
    // The round trip through EncodeName and DecodeName runs only when a lone surrogate was seen.
    return !loneSurrogate || DecodeName(EncodeName(Name)) == Name;
}

bool IsValidRegKeyName(const QString& Name)
{
    // Size counts UTF-16 units, so a surrogate pair uses two of the 255.
    return !Name.isEmpty() && Name.size() <= 255 && !Name.contains(QLatin1Char('\\')) && IsNameText(Name);
}

bool IsValidRegValueName(const QString& Name)
{
    // The empty name is accepted here, as the default value.
    return Name.size() <= 16383 && IsNameText(Name);
}

QStringList SplitRegPath(const QString& Path)
{
    // For example, "\A\\B\" splits into "A" and "B".
    return Path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

THiveKey::THiveKey(const THiveKey& Other) : name_(Other.name_), values_(Other.values_)
{
    // The source map is walked in its own order, so each new subkey belongs at the end and the
    // hint avoids a search; make_unique recurses into this constructor.
    for (const auto& [name, key] : Other.subKeys_)
        subKeys_.emplace_hint(subKeys_.end(), name, std::make_unique<THiveKey>(*key));
}

THiveKey& THiveKey::operator=(const THiveKey& Other)
{
    // The full copy is built before anything is replaced, so a failure while copying leaves this
    // key as it was.
    if (this != &Other)
        *this = THiveKey(Other);
    return *this;
}

THiveKey* THiveKey::SubKey(const QString& Name) const
{
    const auto found = subKeys_.find(Name);
    return found == subKeys_.end() ? nullptr : found->second.get();
}

THiveKey& THiveKey::AddSubKey(const QString& Name)
{
    // NameLess finds an existing subkey regardless of case, so that subkey keeps the spelling it
    // was first created with.
    auto& slot = subKeys_[Name];
    if (!slot)
        slot = std::make_unique<THiveKey>(Name);
    return *slot;
}

bool THiveKey::DeleteSubKey(const QString& Name)
{
    // Destroying the unique_ptr frees the whole subtree below the erased key.
    return subKeys_.erase(Name) > 0;
}

THiveKey* THiveKey::Find(const QStringList& Path)
{
    // An empty Path returns this key itself.
    THiveKey* key = this;
    for (const QString& part : Path) {
        key = key->SubKey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

// The value named Name in a key's values (const or not); end() when there is none.
template <class Values> static auto FindValue(Values& values, const QString& Name)
{
    return std::find_if(values.begin(), values.end(),
                        [&](const THiveValue& v) { return SameRegName(v.Name, Name); });
}

const THiveValue* THiveKey::Value(const QString& Name) const
{
    const auto found = FindValue(values_, Name);
    return found == values_.end() ? nullptr : &*found;
}

void THiveKey::SetValue(const QString& Name, win::DWORD Type, const QByteArray& Data)
{
    const auto found = FindValue(values_, Name);
    if (found == values_.end()) {
        // A new value is appended, which keeps the values in the order they were first set.
        values_.push_back({Name, Type, Data});
        return;
    }
    // Only the type and data change; the stored name keeps its original case.
    found->Type = Type;
    found->Data = Data;
}

bool THiveKey::DeleteValue(const QString& Name)
{
    const auto found = FindValue(values_, Name);
    if (found == values_.end())
        return false;
    values_.erase(found);
    return true;
}

void THiveKey::OrderValuesLike(const THiveKey& Order)
{
    std::vector<THiveValue> ordered;
    ordered.reserve(values_.size());
    // For example, values [c, a, b] ordered like [b, x, c] become [b, c, a]; x is ignored because
    // this key lacks it.
    for (const THiveValue& value : Order.values_) {
        const auto found = FindValue(values_, value.Name);
        if (found != values_.end()) {
            ordered.push_back(std::move(*found));
            values_.erase(found);
        }
    }
    ordered.insert(ordered.end(), std::make_move_iterator(values_.begin()),
                   std::make_move_iterator(values_.end()));
    values_ = std::move(ordered);
}

bool THiveKey::operator==(const THiveKey& Other) const
{
    // Names are compared exactly, so case counts; values are compared in order, so order counts
    // too.
    if (name_ != Other.name_ || values_ != Other.values_ || subKeys_.size() != Other.subKeys_.size())
        return false;
    // Both maps are sorted by NameLess, so subkeys pair up in step; each pair is compared
    // recursively, names included.
    return std::equal(subKeys_.begin(), subKeys_.end(), Other.subKeys_.begin(),
                      [](const auto& a, const auto& b) { return *a.second == *b.second; });
}
