#pragma once
// The precompiled header: the Qt Core classes and standard headers that most
// units use. Kept to Core on purpose: whole-module headers (QtCore, QtGui)
// made a file of 350 MB that every compile had to map, and widget headers here
// would let an engine unit use a widget without including it. Every unit still
// includes what it uses; this header only makes that cheaper.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
