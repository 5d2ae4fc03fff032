#pragma once

#include <QColor>
#include <QMap>
#include <QPainter>
#include <QString>

// One line of the manifest: where the picture goes, its size in points, what
// is drawn and with which colours.
struct PictureSpec {
    QString file;
    double width = 0;
    double height = 0;
    QString kind;
    QColor fg;
    QColor bg; // invalid for "-"
    QString text;
    QMap<QString, QString> options;

    QString option(const QString& key, const QString& fallback = {}) const { return options.value(key, fallback); }
    double number(const QString& key, double fallback) const;
};

// Draws `picture` with the painter's coordinates in points (0,0 to width,height).
// Returns false for an unknown kind.
bool drawPicture(QPainter& painter, const PictureSpec& picture);
