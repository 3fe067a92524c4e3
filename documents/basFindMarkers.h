#pragma once

#include <QList>
#include <QString>

class RichTextBox;
class TEGDESK;

// The placement markers of the documents and the estimate's values for them.
namespace basFindMarkers {

struct Marker {
    QString name;
    QString value;
};

// The markers with their values, in the order they are replaced for the
// job's save-by mode.
QList<Marker> MarkerValues(const TEGDESK &desk);

// Replaces the first occurrence of each marker (whole word, any letter
// case) by its value as plain text. Text already put in for a marker is
// never searched again, so a value that holds a marker stays as typed.
void ReplaceMarkers(RichTextBox *box, const QList<Marker> &markers);

// Fills the document writer's document from the estimate window.
void FillMarkers();

// The customer's city line: city, ",", state, a blank, zip; empty when it
// comes to fewer than 3 characters.
QString CityLine(const QString &city, const QString &state, const QString &zip);

} // namespace basFindMarkers
