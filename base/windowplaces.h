#pragma once

#include <QHash>
#include <QRect>
#include <QString>

// Where each window was last closed, kept between runs per user: WorkFolder()/ventanas.ini,
// one section per window (its objectName or class name) with its client geometry.
QString WindowPlacesPath();

// Every place the file holds; a missing or unreadable file, or a section that is no
// geometry, holds none.
QHash<QString, QRect> ReadWindowPlaces(const QString &path);
// Keeps the other windows' sections; on failure `error` says why and the old file stays.
bool WriteWindowPlace(const QString &path, const QString &window, const QRect &place, QString *error);
