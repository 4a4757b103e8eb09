#include "Banner.h"

#include "core/ProgramState.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap BannerPixmap(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(38, 84, 150));
    g.setColorAt(1, QColor(78, 124, 181));
    p.fillRect(pixmap.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, width, height - 30), Qt::AlignCenter, QStringLiteral("学校收据打印软件"));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, height / 2 + 10, width, 30), Qt::AlignCenter, QStringLiteral("收费 · 开票 · 打印 · 统计"));
    return pixmap;
}
