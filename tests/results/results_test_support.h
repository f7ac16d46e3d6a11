// What the results tests share: a run of a data file collected as the Run File command
// collects it, in a scratch folder.
#pragma once

#include <memory>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "batch/batch_run.h"
#include "batch/collecting_sink.h"

// A copy of examples/several.dat, whose four analyses have warnings, flagged thermometers, a
// ferric-iron range and an analysis without an estimate.
inline QString CopyOfSeveral(const QTemporaryDir& dir) {
    const QString path = dir.filePath("several.dat");
    QFile::remove(path);
    QFile::copy(QStringLiteral(ZELK_SOURCE_DIR "/examples/several.dat"), path);
    return path;
}

// The records of a run of `dataFile`, as Run File hands them to the results window.
inline std::shared_ptr<const zelk::TRunResults> CollectRun(const QString& dataFile) {
    zelk::TCollectingSink collected;
    zelk::TResultSink* const sinks[] = {&collected};
    zelk::RunFile(QFile::encodeName(dataFile).toStdString(), sinks);
    return collected.TakeResults();
}

// A data file of `count` analyses, each the template with its own title.
inline QByteArray ManyAnalyses(int count) {
    QByteArray bytes = "SiO2  TiO2  Al2O3  Cr2O3  Fe2O3  MgO  MnO  FeO  CaO  Na2O  K2O\r\n";
    for (int i = 1; i <= count; ++i)
        bytes += "amph " + QByteArray::number(i) +
                 "\r\n41.07 2.46 12.79  0.00  0.00 15.07 0.29 11.89 11.08 2.29 0.41 0.37\r\n";
    return bytes + "*\r\n";
}
