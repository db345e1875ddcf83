/*
 * Draws a map that can be dragged and zoomed, with the centre held as latitude and longitude.
 * Painting and dragging convert it to world pixels at the current zoom, so a zoom change leaves it
 * untouched. Tiles are requested while painting, and the source's tileReady signal triggers
 * another paint.
 */
#include "platform/map_view.h"

#include "platform/map_tiles.h"
#include "platform/tile_source.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace repquib {

MapView::MapView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(200, 150);
    setCursor(Qt::OpenHandCursor);
}

void MapView::setTileSource(TileSource *source)
{
    // Without this, a replaced source that lives on would keep repainting the map.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &TileSource::tileReady, this, qOverload<>(&QWidget::update));
    update();
}

void MapView::panTo(double latitude, double longitude)
{
    // Latitude is held to what the projection can show; longitude is taken as given.
    m_centre = {std::clamp(latitude, -TileMath::kMaxLatitude, TileMath::kMaxLatitude), longitude};
    m_markerAt = m_centre;
    m_marker = true;
    update();
}

void MapView::setZoom(int zoom)
{
    m_zoom = std::clamp(zoom, TileMath::kMinZoom, TileMath::kMaxZoom);
    update();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Shows through wherever a tile has no image yet.
    painter.fillRect(rect(), QColor(0xe5, 0xe3, 0xdf));
    const int size = TileMath::kTileSize;
    // World pixel shown at the widget's top-left corner.
    const QPointF origin = TileMath::worldPixel(m_centre.x(), m_centre.y(), m_zoom) - QPointF(width() / 2.0, height() / 2.0);
    // floor() matters left of the world's edge: -10 / 256 must give tile -1, where plain
    // truncation gives 0 and leaves a strip undrawn.
    const int firstX = int(std::floor(origin.x() / size));
    const int firstY = int(std::floor(origin.y() / size));
    const int lastX = int(std::floor((origin.x() + width()) / size));
    const int lastY = int(std::floor((origin.y() + height()) / size));
    for (int ty = firstY; ty <= lastY; ++ty) {
        for (int tx = firstX; tx <= lastX; ++tx) {
            const QPointF at = QPointF(tx * size, ty * size) - origin;
            // The column and row can lie outside the world, below 0 or past the last tile, when
            // the view reaches over its edge.
            const QImage image = m_source ? m_source->tile(m_zoom, tx, ty) : QImage();
            if (!image.isNull())
                painter.drawImage(QRectF(at, QSizeF(size, size)), image);
        }
    }
    if (m_marker) {
        const QPointF p = TileMath::worldPixel(m_markerAt.x(), m_markerAt.y(), m_zoom) - origin;
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath pin;
        pin.moveTo(p);
        pin.cubicTo(p + QPointF(-4, -10), p + QPointF(-12, -16), p + QPointF(-12, -24));
        // Half a circle of radius 12 around the point 24 above the tip, from its left side over
        // the top to its right. The tip itself sits on the marked place.
        pin.arcTo(QRectF(p + QPointF(-12, -36), QSizeF(24, 24)), 180, -180);
        pin.cubicTo(p + QPointF(12, -16), p + QPointF(4, -10), p);
        painter.setPen(QPen(QColor(0x7a, 0x10, 0x10), 1.5));
        painter.setBrush(QColor(0xd3, 0x2f, 0x2f));
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.drawEllipse(p + QPointF(0, -24), 4.5, 4.5);
    }
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - m_dragFrom;
    // Moved along with each event, so the next one measures only the new distance.
    m_dragFrom = event->position();
    // The centre goes against the drag: pulling the map 10 pixels right moves it 10 pixels west.
    const QPointF centre = TileMath::worldPixel(m_centre.x(), m_centre.y(), m_zoom) - moved;
    m_centre = TileMath::latLon(centre, m_zoom);
    update();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch reports 120, so 240 changes the zoom by two levels. The centre stays
    // put, not the point under the cursor.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(m_zoom + steps);
}

} // namespace repquib
