#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace repquib {

class TileSource;

// A slippy map: the tiles of a TileSource around a centre, with a marker on the place
// last moved to. Dragging moves the map; the wheel zooms.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget *parent = nullptr);

    void setTileSource(TileSource *source);
    // Moves the centre (and the marker) to a place, keeping the zoom.
    void panTo(double latitude, double longitude);
    void setZoom(int zoom);

    // Latitude (x) and longitude (y) of the centre.
    QPointF centre() const { return m_centre; }
    int zoom() const { return m_zoom; }
    bool hasMarker() const { return m_marker; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QPointer<TileSource> m_source;
    QPointF m_centre{-23.2642, -47.2992}; // Itu, SP
    QPointF m_markerAt;
    bool m_marker = false;
    int m_zoom = 15;
    QPointF m_dragFrom;
};

} // namespace repquib
