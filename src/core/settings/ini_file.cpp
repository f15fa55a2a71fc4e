/*
 * Reads and edits INI text in the form QSettings uses, kept as one byte array, so that an edit
 * leaves comments, order and unrelated lines as they are. Scan does the parsing and reports keys
 * and headings as positions in that array; Find uses them to locate values and Change to replace
 * or insert them. Values are decoded only when asked for, through ValueAt, and encoded only when
 * written. Positions from Find hold only until the data changes. The escape functions for keys and
 * values must stay the reverse of the unescape ones.
 */
#include "settings/ini_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace vistrel {

namespace {

// Bit flags, as a line break is both: trimmed like a space and able to end a line.
enum : unsigned char { kSpace = 1, kSpecial = 2 };

// Spaces end nothing but are trimmed; special characters end a line, start a comment, split a key from
// its value, quote or escape.
constexpr std::array<unsigned char, 256> MakeTraits() {
    std::array<unsigned char, 256> traits{};
    traits['\t'] = kSpace;
    traits[' '] = kSpace;
    traits['\n'] = kSpace | kSpecial;
    traits['\r'] = kSpace | kSpecial;
    traits['"'] = kSpecial;
    traits[';'] = kSpecial;
    traits['='] = kSpecial;
    traits['\\'] = kSpecial;
    return traits;
}

constexpr std::array<unsigned char, 256> kTraits = MakeTraits();

// The cast matters where char is signed: a byte from 0x80 up would otherwise be a negative index.
bool IsSpace(char c) {
    return kTraits[static_cast<unsigned char>(c)] & kSpace;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Uses the low four bits only, so callers shift without masking: 0xE9 gives E for `v >> 4` and 9
// for `v`.
char HexDigit(int v) {
    return "0123456789ABCDEF"[v & 15];
}

// "section/key" split at its first separator; a name without one is a key of the general section.
std::pair<QString, QString> SplitName(const QString& name) {
    // Later separators stay in the key: "a/b/c" is key "b/c" in section "a".
    const qsizetype slash = name.indexOf('/');
    if (slash < 0)
        return {QString(), name};
    return {name.left(slash), name.mid(slash + 1)};
}

// A key as the file holds it, compared with wanted keys without decoding it unless it holds escapes.
class CRawKey {
public:
    // Holds a view into the scanned bytes, so an object must not outlive the line it was made for.
    explicit CRawKey(QByteArrayView raw) : m_raw(raw), m_escaped(raw.contains('%') || raw.contains('\\')) {}
    // `utf8` is `key` in UTF-8.
    bool Is(const QString& key, const QByteArray& utf8) {
        if (!m_escaped)
            return m_raw == utf8;
        // Decoded at the first comparison that needs it and kept for the other wanted keys.
        if (m_decoded.isNull())
            m_decoded = CIniFile::UnescapeKey(m_raw);
        return m_decoded == key;
    }

private:
    QByteArrayView m_raw;
    bool m_escaped;
    QString m_decoded;
};

// One key asked for, in both forms CRawKey compares with, and the full name under which its result
// is returned.
struct CWantedKey {
    QString key;
    QByteArray utf8;
    QString name;
};

} // namespace

// Walks the data once and reports lines and headings in file order. For "[a]\nk = 1\n" the heading
// ends at 4, and the line has key "k", valueStart 7 and end 9, so the value's span still has its
// leading space. Lines and headings refer to the scanned data, so the callbacks must not change
// it.
void CIniFile::Scan(const std::function<void(const CLine&)>& onLine,
                    const std::function<void(const CHeading&)>& onHeading) const {
    const char* data = m_data.constData();
    const qsizetype size = m_data.size();
    // A UTF-8 byte-order mark would otherwise become part of the first key or hide the first
    // heading.
    qsizetype pos = m_data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString section;
    while (pos < size) {
        // One logical line: a quoted value and an escaped line break continue it; a ';' outside quotes
        // starts a comment that runs to the end of the physical line.
        qsizetype lineStart = pos;
        // This also passes over blank lines and the line break at which the previous round
        // stopped.
        while (lineStart < size && IsSpace(data[lineStart]))
            ++lineStart;
        qsizetype i = lineStart;
        qsizetype equals = -1;
        bool inQuotes = false;
        while (i < size) {
            const char ch = data[i];
            if (!(kTraits[static_cast<unsigned char>(ch)] & kSpecial)) {
                // Long values are mostly plain text: skip it in one go (the data ends in a NUL, and a NUL
                // inside only stops the skip early).
                i += 1 + qsizetype(std::strcspn(data + i + 1, "\n\r\";=\\"));
                i = qMin(i, size);
                continue;
            }
            ++i;
            if (ch == '=') {
                // Only the first '=' splits the line; in "k=a=b" the value is "a=b".
                if (!inQuotes && equals == -1)
                    equals = i - 1;
            } else if (ch == '\n' || ch == '\r') {
                if (i == lineStart + 1) {
                    ++lineStart;
                } else if (!inQuotes) {
                    // The line break stays outside the line's span, so replacing a value keeps it.
                    --i;
                    break;
                }
            } else if (ch == '\\') {
                // The escaped character is taken along unseen: an escaped quote does not open or
                // close quotes, and an escaped line break, CR and LF counting as one, does not end
                // the line.
                if (i < size) {
                    const char next = data[i++];
                    if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                        ++i;
                }
            } else if (ch == '"') {
                inQuotes = !inQuotes;
            } else if (i == lineStart + 1) { // a comment line
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && IsSpace(data[i]))
                    ++i;
                // The logical line starts anew after the comment, within the same round.
                lineStart = i;
            } else if (!inQuotes) { // a comment after the line's text
                // Steps back to the ';', so the next round starts on it and skips it as a comment
                // line. In "k=1 ;note" the value's span ends before the ';' and the note survives
                // a change.
                --i;
                break;
            }
        }
        // A round that took nothing would repeat forever.
        if (i <= pos)
            break;
        pos = i;
        const qsizetype end = i;
        if (end <= lineStart)
            continue;

        if (data[lineStart] == '[') {
            const QByteArrayView line(data + lineStart, end - lineStart);
            // Without a closing bracket the rest of the line is the name.
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name = (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).trimmed();
            // [General] in any case means the empty section, the one that keys before the first
            // heading belong to. A section really called General is therefore written with a
            // leading '%'.
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.sliced(1));
            else
                section = UnescapeKey(name);
            // New keys go on the line after the heading.
            qsizetype after = end;
            // `end` may lie before a comment behind the heading, so the search runs on to the
            // physical line's end. A last line without a break gives the size of the data, which
            // Change checks for.
            while (after < size && data[after] != '\n' && data[after] != '\r')
                ++after;
            if (after < size)
                after += (data[after] == '\r' && after + 1 < size && data[after + 1] == '\n') ? 2 : 1;
            onHeading({section, after});
            continue;
        }
        // Text without '=' is not reported, so Change leaves it where it is.
        if (equals < 0)
            continue;
        onLine({section, QByteArrayView(data + lineStart, equals - lineStart).trimmed(), equals + 1, end});
    }
}

// Gives the raw span of each name found; a name that is not in the file has no entry. When a key
// occurs more than once, the last one overwrites the earlier ones.
QHash<QString, CIniFile::CSpan> CIniFile::Find(const QList<QString>& names) const {
    QHash<QString, QList<CWantedKey>> wanted; // by section
    for (const QString& name : names) {
        const auto [section, key] = SplitName(name);
        wanted[section].append({key, key.toUtf8(), name});
    }
    QHash<QString, CSpan> spans;
    // Before the first heading the general section is current. The pointer stays good because
    // `wanted` no longer changes once the scan runs.
    const QList<CWantedKey>* keys = wanted.contains(QString()) ? &wanted[QString()] : nullptr;
    Scan(
        [&](const CLine& line) {
            if (!keys)
                return;
            CRawKey raw(line.key);
            for (const CWantedKey& key : *keys) {
                if (raw.Is(key.key, key.utf8)) {
                    spans[key.name] = {line.valueStart, line.end - line.valueStart};
                    return;
                }
            }
        },
        [&](const CHeading& heading) {
            const auto it = wanted.constFind(heading.section);
            keys = it == wanted.cend() ? nullptr : &*it;
        });
    return spans;
}

QString CIniFile::ValueAt(CSpan span) const {
    return UnescapeValue(QByteArrayView(m_data).sliced(span.start, span.size));
}

// A missing key is absent from the result, while a key with nothing after its '=' is there with an
// empty text.
QHash<QString, QString> CIniFile::Values(const QList<QString>& names) const {
    QHash<QString, QString> values;
    const QHash<QString, CSpan> spans = Find(names);
    for (auto it = spans.cbegin(); it != spans.cend(); ++it)
        values.insert(it.key(), ValueAt(it.value()));
    return values;
}

// The edits go to a second object; this one keeps its data.
QByteArray CIniFile::WithChanges(const QList<CChange>& changes) const {
    CIniFile changed(m_data);
    changed.Change(changes);
    return changed.TakeData();
}

// Works in four steps: reduce the changes to one per key, scan for the places of keys and
// headings, turn the changes into edits at old offsets, and apply these in place in one pass over
// the bytes. Sections not in the file are appended last. Keys can be changed or added but not
// removed.
void CIniFile::Change(const QList<CChange>& changes) {
    // The last change of a key holds.
    QList<CChange> unique;
    for (const CChange& change : changes) {
        const auto same = std::find_if(unique.begin(), unique.end(), [&](const CChange& c) {
            return c.section == change.section && c.key == change.key;
        });
        if (same != unique.end())
            same->value = change.value;
        else
            unique.append(change);
    }

    // A valueStart of -1 means that the file does not hold the key.
    struct CPlace {
        qsizetype valueStart = -1;
        qsizetype end = -1;
    };
    QList<CPlace> places(unique.size());
    QList<QByteArray> utf8Keys;
    for (const CChange& change : unique)
        utf8Keys.append(change.key.toUtf8());
    QHash<QString, qsizetype> headingEnds; // the last heading of each section
    Scan(
        [&](const CLine& line) {
            CRawKey raw(line.key);
            // Later lines overwrite the place, so of a repeated key the last is changed, the same
            // one that Find reads.
            for (qsizetype c = 0; c < unique.size(); ++c) {
                if (unique[c].section == line.section && raw.Is(unique[c].key, utf8Keys[c]))
                    places[c] = {line.valueStart, line.end};
            }
        },
        [&](const CHeading& heading) { headingEnds[heading.section] = heading.end; });

    // Replace `removed` bytes at `at` by `inserted`. Offsets count in the data as it was before
    // any edit.
    struct CEdit {
        qsizetype at;
        qsizetype removed;
        QByteArray inserted;
    };
    QList<CEdit> edits;
    QList<QString> newSections;
    QHash<QString, QByteArray> newSectionLines;
    const auto keyLine = [](const CChange& c) {
        return EscapeKey(c.key) + '=' + EscapeValue(c.value) + '\n';
    };
    for (qsizetype c = 0; c < unique.size(); ++c) {
        const CChange& change = unique[c];
        // The span from behind the '=' to the line's end is replaced; the key's own spelling
        // stays.
        if (places[c].valueStart >= 0) {
            edits.append(
                {places[c].valueStart, places[c].end - places[c].valueStart, EscapeValue(change.value)});
        } else if (const auto heading = headingEnds.constFind(change.section);
                   heading != headingEnds.cend()) {
            // A heading that ends the file without a line break needs one first: "[a]" with k=1
            // added becomes "[a]\nk=1\n".
            const bool lineEnded = *heading < m_data.size() || m_data.endsWith('\n') || m_data.endsWith('\r');
            edits.append({*heading, 0, (lineEnded ? QByteArray() : QByteArray("\n")) + keyLine(change)});
        } else {
            // The list keeps the order in which new sections were first named, which the hash does
            // not.
            if (!newSectionLines.contains(change.section))
                newSections.append(change.section);
            newSectionLines[change.section] += keyLine(change);
        }
    }
    // New keys of one section share an offset, so only a stable sort keeps them in the order
    // given.
    std::stable_sort(edits.begin(), edits.end(), [](const CEdit& a, const CEdit& b) { return a.at < b.at; });

    // The stretches between the edits move by what the edits before them add or remove: those moving
    // right go first, the last one first, then those moving left, the first one first, so that no
    // stretch is written over before it moved; then the edits' texts go in between.
    const qsizetype oldSize = m_data.size();
    // For "a=1\nb=22\n" with a set to 333 and b to 4, the edits add 2 bytes and remove 1, so 9
    // bytes become 10. The stretch between the values moves right by 2 and the last line break by
    // 1.
    qsizetype newSize = oldSize;
    for (const CEdit& edit : edits)
        newSize += edit.inserted.size() - edit.removed;
    // Growing must come before the moves, which may write past the old end; shrinking waits until
    // they are done, or the tail would be cut off unmoved.
    if (newSize > oldSize)
        m_data.resize(newSize);
    // Taken after the resize, which may move the buffer.
    char* bytes = m_data.data();
    struct CStretch {
        qsizetype from;
        qsizetype to;
        qsizetype shift;
    };
    // Stretch k lies just before edit k, and one more follows the last edit.
    QList<CStretch> stretches;
    qsizetype from = 0;
    qsizetype shift = 0;
    for (const CEdit& edit : edits) {
        stretches.append({from, edit.at, shift});
        from = edit.at + edit.removed;
        shift += edit.inserted.size() - edit.removed;
    }
    stretches.append({from, oldSize, shift});
    for (qsizetype k = stretches.size() - 1; k >= 0; --k) {
        const CStretch& s = stretches[k];
        if (s.shift > 0 && s.to > s.from)
            std::memmove(bytes + s.from + s.shift, bytes + s.from, size_t(s.to - s.from));
    }
    for (const CStretch& s : stretches) {
        if (s.shift < 0 && s.to > s.from)
            std::memmove(bytes + s.from + s.shift, bytes + s.from, size_t(s.to - s.from));
    }
    // The shift of the stretch before an edit is also that of its text: in the example above, "4"
    // goes to 6 + 2 = 8.
    for (qsizetype k = 0; k < edits.size(); ++k) {
        if (!edits[k].inserted.isEmpty())
            std::memcpy(bytes + edits[k].at + stretches[k].shift, edits[k].inserted.constData(),
                        size_t(edits[k].inserted.size()));
    }
    if (newSize < oldSize)
        m_data.truncate(newSize);

    QByteArray& out = m_data;
    for (const QString& section : newSections) {
        // An unfinished last line is closed first, or the heading would become part of it.
        if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
            out.append('\n');
        if (!out.isEmpty())
            out.append('\n');
        // The general section gets a heading too, since at this place a bare key would belong to
        // the section above.
        out.append('[' + (section.isEmpty() ? QByteArray("General") : EscapeKey(section)) + "]\n");
        out.append(newSectionLines[section]);
    }
}

// The result is pure ASCII: "a b/é" becomes "a%20b\%E9". '%' and '\' are escaped as numbers too,
// so that UnescapeKey can take both as marks.
QByteArray CIniFile::EscapeKey(const QString& key) {
    QByteArray result;
    result.reserve(key.size() * 3 / 2);
    for (const QChar qc : key) {
        const char16_t ch = qc.unicode();
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                   ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += HexDigit(ch >> 4);
            result += HexDigit(ch);
        } else {
            // Works on UTF-16 units, so '€' becomes "%U20AC" and a character outside the basic
            // plane becomes two such escapes.
            result += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                result += HexDigit(ch >> shift);
        }
    }
    return result;
}

QString CIniFile::UnescapeKey(QByteArrayView key) {
    const QString decoded = QString::fromUtf8(key);
    QString result;
    result.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar ch = decoded.at(i);
        if (ch == '\\') {
            result += '/';
            ++i;
            continue;
        }
        // A '%' at the very end has no digits and stays as it is.
        if (ch != '%' || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        const bool wide = decoded.at(i + 1) == 'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const int digits = wide ? 4 : 2;
        bool ok = false;
        // The length check comes first because slicing past the end is not allowed; a cut-off
        // escape leaves `ok` false.
        const ushort code = first + digits <= decoded.size()
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : ushort(0);
        // A broken escape is kept as text: only the '%' is taken here and the rest is read as
        // usual.
        if (!ok) {
            result += '%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// Gives the bytes to put behind the '='. UnescapeValue must return the same text from them, and
// Scan must find no line end or comment inside.
QByteArray CIniFile::EscapeValue(const QString& value) {
    // A text that starts with '@' is marked as text, so it is never taken for a typed value.
    const QString text = value.startsWith('@') ? '@' + value : value;
    QByteArray result;
    result.reserve(text.size() + 16);
    // An unquoted ';' would start a comment and an unquoted ',' would make QSettings read a list.
    bool needsQuotes = false;
    bool escapeNextIfHex = false; // after a numeric escape, a following hex digit is escaped too
    for (qsizetype i = 0; i < text.size();) {
        const char16_t ch = text.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // UnescapeValue reads digits for as long as they follow, so U+0001 before "A" is written
        // "\x1\x41"; a plain "\x1A" would come back as one character. The flag stays set for
        // further hex digits.
        if (escapeNextIfHex && ch < 0x80 && HexValue(char(ch)) >= 0) {
            result += "\\x" + QByteArray::number(ch, 16);
            ++i;
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfHex = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfHex = true;
                break;
            }
            // A run of plain characters goes in one piece.
            qsizetype j = i + 1;
            // The run stops at characters that the outer loop must see, to escape them or to ask
            // for quotes. Both halves of a surrogate pair stay in one run, so they are converted
            // together.
            while (j < text.size()) {
                const char16_t next = text.at(j).unicode();
                if (next <= 0x1F || next == '"' || next == '\\' || next == ';' || next == ',' || next == '=')
                    break;
                ++j;
            }
            result += QStringView(text).sliced(i, j - i).toUtf8();
            i = j;
            continue;
        }
        ++i;
    }
    // Unquoted outer spaces would be trimmed on reading.
    if (needsQuotes || result.startsWith(' ') || result.endsWith(' ')) {
        result.prepend('"');
        result.append('"');
    }
    return result;
}

// Drops quotes, resolves escapes and trims spaces that neither protects, then takes off the
// QSettings marks. Damaged input gives no error, only the text that can be read.
QString CIniFile::UnescapeValue(QByteArrayView value) {
    // Decided for the value as a whole: one invalid byte makes all of it Latin-1.
    const bool utf8 = value.isValidUtf8();
    // A text may start with U+FEFF; it is a character of the text here, not a byte-order mark.
    QStringDecoder fromUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // Runs break only at '\' and '"', which are single bytes in UTF-8, so no character is split
    // between two calls.
    const auto decode = [utf8, &fromUtf8](const char* run, qsizetype size) {
        return utf8 ? QString(fromUtf8(QByteArrayView(run, size))) : QString::fromLatin1(run, size);
    };
    const char* v = value.data();
    const qsizetype n = value.size();
    // Where the next escape and the next quote are, found with memchr and kept until passed, so that a
    // long plain value costs one pass.
    const auto nextOf = [v, n](char c, qsizetype from) {
        const void* found = from < n ? std::memchr(v + from, c, size_t(n - from)) : nullptr;
        return found ? static_cast<const char*>(found) - v : n;
    };
    qsizetype nextEscape = -1;
    qsizetype nextQuote = -1;

    QString result;
    result.reserve(n);
    qsizetype i = 0;
    bool inQuotes = false;
    bool quoted = false;
    const auto skipSpaces = [&] {
        while (i < n && (v[i] == ' ' || v[i] == '\t'))
            ++i;
    };
    skipSpaces();
    qsizetype chopLimit = 0; // trailing spaces before this are part of the text
    while (i < n) {
        const char ch = v[i];
        if (ch == '\\') {
            ++i;
            // A lone backslash at the end stands for nothing.
            if (i >= n)
                break;
            const char e = v[i++];
            static constexpr std::pair<char, char> kEscapes[] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            // An escape that matches neither this table nor the cases below is dropped together
            // with its letter.
            const auto simple = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                             [e](const auto& p) { return p.first == e; });
            if (simple != std::end(kEscapes)) {
                result += QChar(simple->second);
            } else if (e == 'x' || (e >= '0' && e <= '7')) {
                const int base = e == 'x' ? 16 : 8;
                char16_t code = e == 'x' ? 0 : char16_t(e - '0');
                if (e == 'x' && (i >= n || HexValue(v[i]) < 0)) {
                    chopLimit = result.size();
                    continue; // "\x" without digits stands for nothing
                }
                // Takes as many digits as follow and keeps the low 16 bits: "\x10041" gives
                // U+0041.
                while (i < n) {
                    const int digit = HexValue(v[i]);
                    if (digit < 0 || digit >= base)
                        break;
                    code = char16_t(code * base + digit);
                    ++i;
                }
                result += QChar(code);
            } else if (e == '\n' || e == '\r') {
                // An escaped line break continues the value on the next line.
                if (i < n && (v[i] == '\n' || v[i] == '\r') && v[i] != e)
                    ++i;
            }
            // What an escape produced is not trimmed: an escaped tab at the end stays, while plain
            // spaces after it go.
            chopLimit = result.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Spaces behind a closing quote are dropped here, because the final trim is skipped
            // once a quote was seen.
            if (!inQuotes)
                skipSpaces();
            chopLimit = result.size();
        } else {
            // Searched again only when the last hit was passed. The current byte is neither mark,
            // so the run below has at least one byte and the loop moves on.
            if (nextEscape < i)
                nextEscape = nextOf('\\', i);
            if (nextQuote < i)
                nextQuote = nextOf('"', i);
            const qsizetype j = qMin(nextEscape, nextQuote);
            result += decode(v + i, j - i);
            i = j;
        }
    }
    if (!quoted) {
        qsizetype end = result.size();
        while (end > chopLimit && (result.at(end - 1) == ' ' || result.at(end - 1) == '\t'))
            --end;
        result.truncate(end);
    }
    // The marks QSettings puts on texts: "@@" on one that starts with '@', @String(...) around one with a
    // NUL, @ByteArray(...) around bytes. Any other typed value reads as the text it is.
    if (result.startsWith(QLatin1StringView("@@")))
        result.remove(0, 1);
    else if (result.startsWith(QLatin1StringView("@String(")) && result.endsWith(')'))
        result = result.sliced(8).chopped(1);
    else if (result.startsWith(QLatin1StringView("@ByteArray(")) && result.endsWith(')'))
        result = QString::fromUtf8(QStringView(result).sliced(11).chopped(1).toLatin1());
    return result;
}

} // namespace vistrel
