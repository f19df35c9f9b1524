#pragma once
// Qt Designer plugin that offers the board in the widget box under "Plumo".
// Forms, uic and QUiLoader all name the widget plumo::TZarvoStackle.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>

namespace plumo {

class TZarvoStacklePlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QDesignerCustomWidgetInterface_iid)
  Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
  explicit TZarvoStacklePlugin(QObject* Parent = nullptr);

  QString name() const override;
  QString group() const override;
  QString toolTip() const override;
  QString whatsThis() const override;
  QString includeFile() const override;
  QIcon icon() const override;
  bool isContainer() const override;
  QString domXml() const override;

  QWidget* createWidget(QWidget* Parent) override;
  bool isInitialized() const override;
  void initialize(QDesignerFormEditorInterface* Core) override;

private:
  bool FInitialized = false;
};

}  // namespace plumo
