#pragma once

#include "estimate/JobFileBlocks.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a Save writes of a job that was read with damage: each part the
// reader could not read as its kind either as the file held it or as the
// window shows it now. The question before the Save is made from the plan,
// and the Save writes by the same plan, so the words and the bytes agree.
class JobSavePlan {
public:
    enum class Source { Shown, AsFileHeld };

    // What the plan is made from.
    struct State {
        // What the reading found, the parts it kept included.
        QList<JobReadDamage> damage;
        // The documents store's damage in its own words, with what a save
        // writes for it; empty when it was read whole.
        QString storeDamage;
        // The documents as the file held them are at hand.
        bool documentsKept = false;
        // Since the open the store has been given documents of its own.
        bool documentsStored = false;
        // The kinds the store holds now ("Letter", ...), for the words.
        QStringList storedKinds;
        bool costingKept = false;
        // A costing was typed since the open (or the last save).
        bool costingTyped = false;
        // The file the save writes: what a file held after its parts goes
        // back into that file only.
        QString target;
        // The bytes after a job read whole (JobBinding::leftoversFor).
        JobFileTail leftovers;
    };

    explicit JobSavePlan(const State &state);

    Source documents() const { return m_documents; }
    Source costing() const { return m_costing; }
    // What the file held after its parts, written after the job as it was
    // when the save writes over that file; nothing otherwise.
    const JobFileTail &after() const { return m_after; }
    // Yes to the question is needed before the Save writes.
    bool asks() const { return !m_said.isEmpty(); }
    // One sentence per damaged part, each saying what Yes writes for it.
    const QStringList &said() const { return m_said; }
    // The question, naming the file the job was read from and the file
    // written when they differ.
    QString question(const QString &readFrom, const QString &target) const;

private:
    Source m_documents = Source::Shown;
    Source m_costing = Source::Shown;
    QStringList m_said;
    JobFileTail m_after;
};
