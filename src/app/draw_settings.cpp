/*
 * Keeps the draw choices in QSettings, under three keys shared by loading and saving, and turns
 * them into a run's options; the sigmas stay text until then.
 */
#include "app/draw_settings.h"

#include <QSettings>

namespace zelk {

namespace {
const QString SigmasKey = QStringLiteral("draws/sigmas");
const QString DrawsKey = QStringLiteral("draws/count");
const QString SeedKey = QStringLiteral("draws/seed");
} // namespace

TDrawChoices LoadDrawChoices() {
    // The store is found by the organisation and application names, so both must be set before
    // this.
    const QSettings settings;
    TDrawChoices choices;
    choices.Sigmas = settings.value(SigmasKey, QString()).toString();
    // A stored 0 or unreadable number becomes 1; a missing one starts from DefaultDraws.
    choices.Draws =
        qBound(1L, long(settings.value(DrawsKey, qlonglong(DefaultDraws)).toLongLong()), 10000000L);
    choices.Seed = settings.value(SeedKey, quint64(DefaultSeed)).toULongLong();
    return choices;
}

void SaveDrawChoices(const TDrawChoices& choices) {
    QSettings settings;
    settings.setValue(SigmasKey, choices.Sigmas);
    settings.setValue(DrawsKey, qlonglong(choices.Draws));
    settings.setValue(SeedKey, quint64(choices.Seed));
}

TUncertaintyOptions UncertaintyOf(const TDrawChoices& choices) {
    TUncertaintyOptions options;
    ReadSigmas(choices.Sigmas.toStdString(), options.Sigmas);
    options.Draws = choices.Draws;
    options.Seed = choices.Seed;
    return options;
}

} // namespace zelk
