// A widget that shows a backing image on black; the image belongs to its window.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace vor {

class ImageView : public QWidget {
 public:
  ImageView(const QImage& image, QWidget* parent) : QWidget(parent), image_(image) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, image_);
  }

 private:
  const QImage& image_;
};

}  // namespace vor
