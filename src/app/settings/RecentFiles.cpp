/*
 * Keeps the recent-files list and converts it to and from its single TAB-joined setting value.
 */
#include "app/settings/RecentFiles.h"

QStringList UpdateRecentFiles(QStringList List, const QString& FileName, Qt::CaseSensitivity Case) {
    if (FileName.isEmpty() || FileName.contains(u'\t') || FileName.contains(u'\r') || FileName.contains(u'\n'))
        return List;
    // Every older entry of the same file goes, so that a list edited by hand loses its doubles too.
    for (qsizetype i = List.size() - 1; i >= 0; --i)
        if (List[i].compare(FileName, Case) == 0) List.removeAt(i);
    // Removal runs before the prepend, so the new entry is not removed itself; the list is then
    // cut back to nine.
    List.prepend(FileName);
    while (List.size() > MaxRecentFiles) List.removeAt(MaxRecentFiles);
    return List;
}

QString RecentFilesSettingValue(const QStringList& List) { return List.join(u'\t'); }

QStringList RecentFilesFromSettingValue(const QString& Value) {
    QString text = Value;
    // CR LF becomes one CR first, so it does not split off an empty entry; "a\tb\t" gives a and b.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(u'\n', u'\r');
    text.replace(u'\t', u'\r');
    if (text.isEmpty()) return {};
    if (text.endsWith(u'\r')) text.chop(1);
    return text.split(u'\r');
}

Qt::CaseSensitivity FileNameCase() {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}
