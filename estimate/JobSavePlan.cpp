/*
 * Decides, from the state of a job about to be saved, whether the documents and the costing go out
 * as the file held them or as shown, and puts into words what that costs the user. The constructor
 * does all the deciding and fills m_said, one entry for each thing to tell. question() only sets
 * those entries between a heading and the closing question, so it depends on nothing but the
 * finished plan and the two paths.
 */
#include "estimate/JobSavePlan.h"

#include "estimate/JobBinding.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString kindsStored(const QStringList &kinds)
{
    // An empty list gets a phrase of its own, which also keeps first() below from being called on
    // an empty list.
    if (kinds.isEmpty())
        return QStringLiteral("the documents the writer holds now, which are empty");
    // Commas join all but the last pair: a, b, c gives "a, b and c", and a, b gives "a and b".
    QString list = kinds.first();
    for (qsizetype i = 1; i < kinds.size(); ++i)
        list += (i == kinds.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ")) + kinds[i];
    return QStringLiteral("the %1 stored since the job was opened").arg(list);
}

} // namespace

JobSavePlan::JobSavePlan(const State &s)
{
    // A part goes out as the file held it only while nothing newer has taken its place: one store
    // of documents, or one typed costing, turns its source to Shown.
    m_documents = s.documentsKept && !s.documentsStored ? Source::AsFileHeld : Source::Shown;
    m_costing = s.costingKept && !s.costingTyped ? Source::AsFileHeld : Source::Shown;
    // Documents shown with their damage passed over: what the reading found
    // in them is said together, then what a save writes of them.
    const bool shown = s.documentsKept && std::any_of(s.damage.begin(), s.damage.end(), [](const JobReadDamage &d) {
        return d.kept == JobReadDamage::Part::Documents && d.shown;
    });
    const QString documentsSaving = m_documents == Source::AsFileHeld
        ? QStringLiteral("Saving keeps the documents as the file holds them.")
        : shown ? QStringLiteral("Saving writes the documents as they show, with %1.").arg(kindsStored(s.storedKinds))
                : QStringLiteral("Saving replaces them with %1: the documents the file holds, and their pictures, are "
                                 "lost.")
                      .arg(kindsStored(s.storedKinds));
    const QString costingSaving = m_costing == Source::AsFileHeld
        ? QStringLiteral("Saving keeps the costing as the file holds it.")
        : QStringLiteral("Saving replaces it with the costing typed since the job was opened: the costing the file "
                         "holds is lost.");
    bool documentsSaid = false, costingSaid = false;
    QStringList aboutShown;
    // What the store reports goes in before the loop, so it leads whichever group it joins.
    if (!s.storeDamage.isEmpty())
        (shown ? aboutShown : m_said) << s.storeDamage;
    for (const JobReadDamage &d : s.damage) {
        if (d.leftOver) {
            // Written into no other file, and so not asked about there.
            if (!JobBinding::sameFile(d.tail.file, s.target))
                continue;
            // The bytes after the job are taken over only when saving to the file they came from;
            // with several such entries the last one stands.
            m_after = d.tail;
        }
        // The match on the opening words "The documents" also gathers entries whose kept part is
        // not Documents, so rewording those messages where they are made would change the grouping
        // here.
        if (shown && (d.kept == JobReadDamage::Part::Documents || d.what.startsWith(QLatin1String("The documents")))) {
            if (!(d.pictureCounts && !s.storeDamage.isEmpty()))
                aboutShown << d.what;
            documentsSaid = true;
            continue;
        }
        switch (d.kept) {
        case JobReadDamage::Part::Documents:
            // Only the first entry for a part is said with its saving sentence; later ones for the
            // same part are dropped, so the consequence is not repeated.
            if (s.documentsKept && !documentsSaid)
                m_said << d.what + QLatin1Char(' ') + documentsSaving;
            documentsSaid = true;
            break;
        case JobReadDamage::Part::Costing:
            if (s.costingKept && !costingSaid)
                m_said << d.what + QLatin1Char(' ') + costingSaving;
            costingSaid = true;
            break;
        case JobReadDamage::Part::None:
            // A picture's count is named by the store in its own words.
            if (!(d.pictureCounts && !s.storeDamage.isEmpty()))
                m_said << d.what + QLatin1Char(' ') + d.saving;
            break;
        }
    }
    // The state's own leftovers serve only when no damage entry gave a tail with bytes, and again
    // only for the same file.
    if (m_after.bytes == 0 && s.leftovers.bytes > 0 && JobBinding::sameFile(s.leftovers.file, s.target))
        m_after = s.leftovers;
    // Prepended, so the joined account of the documents comes before all entries the loop added,
    // with the saving sentence once at its end.
    if (!aboutShown.isEmpty())
        m_said.prepend(aboutShown.join(QLatin1Char(' ')) + QLatin1Char(' ') + documentsSaving);
    // A part held as the file held it is never written otherwise unsaid.
    if (s.documentsKept && !documentsSaid)
        m_said << QStringLiteral("The documents the file holds could not be read as rich text. ") + documentsSaving;
    if (s.costingKept && !costingSaid)
        m_said << QStringLiteral("The costing the file holds could not be read as a costing. ") + costingSaving;
}

QString JobSavePlan::question(const QString &readFrom, const QString &target) const
{
    const QString to = QDir::toNativeSeparators(target);
    const QFileInfo a(readFrom), b(target);
    // canonicalFilePath() resolves links but is empty for a file that does not exist, so unless
    // both exist the cleaned absolute paths are compared instead.
    const bool elsewhere = !readFrom.isEmpty()
        && (a.exists() && b.exists() ? a.canonicalFilePath() != b.canonicalFilePath()
                                     : QDir::cleanPath(a.absoluteFilePath()) != QDir::cleanPath(b.absoluteFilePath()));
    // Both paths go in through one arg() call, so a "%2" inside the first path is not taken for a
    // placeholder.
    const QString head = elsewhere
        ? QStringLiteral("The job read from \"%1\" cannot be saved to \"%2\" as it was read.")
              .arg(QDir::toNativeSeparators(readFrom), to)
        : QStringLiteral("The job \"%1\" cannot be saved as it was read.").arg(to);
    return head + QStringLiteral("\r\n") + m_said.join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n\r\nSave the job anyway?");
}
