#pragma once

// The file list of the backup chooser: the file system, with the dates of
// today's and yesterday's files in their own colour.

#include <QColor>
#include <QDate>
#include <QFileSystemModel>

class FileModel : public QFileSystemModel
{
    Q_OBJECT

public:
    explicit FileModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The text colour of a date: today's colour for today, the same at 80 %
    // alpha for yesterday, the text colour otherwise (and always when the
    // two colours are equal).
    static QColor dateColour(const QDate& date, const QDate& today, const QColor& fore, const QColor& todayFore);
};
