#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace vistrel {

// The settings file's text: [Section] lines and key=value lines, with the escapes and quoting that
// Qt's QSettings uses, so that a file written by either reads in both. A value reads as the text it
// holds: commas never split it, and a value whose bytes are not UTF-8 reads as Latin-1. Changes keep
// every byte they do not concern, so comments, unknown entries and even garbage survive them.
class CIniFile {
public:
    struct CChange {
        QString section;
        QString key;
        QString value;
    };

    explicit CIniFile(QByteArray data) : m_data(std::move(data)) {}
    const QByteArray& Data() const { return m_data; }

    // Where a value stands in the data: its bytes after the '='.
    struct CSpan {
        qsizetype start = 0;
        qsizetype size = 0;
    };
    // Where the values of the given "section/key" names stand, found in one pass; a missing one is
    // absent from the answer. Where a key is repeated, the last one holds.
    QHash<QString, CSpan> Find(const QList<QString>& names) const;
    QString ValueAt(CSpan span) const;
    // The values themselves.
    QHash<QString, QString> Values(const QList<QString>& names) const;
    // The file with the changes made: a key's value is replaced in place, a new key goes below its
    // section's heading, a new section at the end.
    QByteArray WithChanges(const QList<CChange>& changes) const;
    // Makes the changes as WithChanges does, in the data's own memory: a file of hundreds of megabytes
    // is never held twice.
    void Change(const QList<CChange>& changes);
    QByteArray TakeData() { return std::move(m_data); }

    static QByteArray EscapeKey(const QString& key);
    static QString UnescapeKey(QByteArrayView key);
    static QByteArray EscapeValue(const QString& value);
    static QString UnescapeValue(QByteArrayView value);

private:
    struct CLine {
        const QString& section; // decoded; "General" and empty for the keys before any heading
        QByteArrayView key;     // raw, trimmed
        qsizetype valueStart;   // just after the '='
        qsizetype end;          // the end of the line's text, before its comment and line break
    };
    struct CHeading {
        QString section;
        qsizetype end; // just after the line break that ends the heading (or the end of the data)
    };
    // Calls `onLine` for every key line and `onHeading` for every section heading, in file order.
    void Scan(const std::function<void(const CLine&)>& onLine,
              const std::function<void(const CHeading&)>& onHeading) const;

    QByteArray m_data;
};

} // namespace vistrel
