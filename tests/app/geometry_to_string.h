#pragma once

#include <QString>
#include <QTest>

#include "platform/ui/igeometry.h"

// QCOMPARE shows points and sizes by their values when they differ.
inline char* toString(const IPoint& point) {
    return QTest::toString(QString("(%1, %2)").arg(point.x()).arg(point.y()));
}

inline char* toString(const ISize& size) {
    return QTest::toString(QString("%1 x %2").arg(size.width()).arg(size.height()));
}
