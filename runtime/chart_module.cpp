// The chart module: the earnings chart through Qt Charts.

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidget>

#include "runtime/earnings_chart.h"

namespace {

constexpr int kShortestSpanSeconds = 20 * 60;

// The axis shows local times: a point's local date and time, from seconds
// since the clock's day 0 (1899-12-30), as the axis counts them.
qreal axisTime(double seconds) {
    // Fractions of a second are dropped. 90061 seconds gives day 1 (1899-12-31) and 3661 seconds
    // into it, 01:01:01 local time, returned as milliseconds since the Unix epoch for the
    // date-time axis.
    const qint64 whole = static_cast<qint64>(seconds);
    const QDateTime local(QDate(1899, 12, 30).addDays(whole / 86400),
                          QTime(0, 0).addSecs(static_cast<int>(whole % 86400)));
    return static_cast<qreal>(local.toMSecsSinceEpoch());
}

class QtEarningsChart : public EarningsChart {
public:
    explicit QtEarningsChart(QWidget* parent) {
        // addSeries and addAxis hand the series and axes to the chart, and the view below holds
        // the chart, so the pointer fields are handles only and nothing here deletes them.
        chart_ = new QChart;
        chart_->legend()->setAlignment(Qt::AlignBottom);
        chart_->setMargins(QMargins(2, 2, 2, 2));
        money_ = new QLineSeries;
        money_->setName(QString::fromUtf8("金钱"));
        exp_ = new QLineSeries;
        exp_->setName(QString::fromUtf8("经验"));
        chart_->addSeries(money_);
        chart_->addSeries(exp_);

        time_ = new QDateTimeAxis;
        time_->setFormat(QStringLiteral("HH:mm"));
        time_->setTickCount(5);
        moneyAxis_ = new QValueAxis;
        moneyAxis_->setLabelFormat(QStringLiteral("%d"));
        expAxis_ = new QValueAxis;
        expAxis_->setLabelFormat(QStringLiteral("%d"));
        chart_->addAxis(time_, Qt::AlignBottom);
        chart_->addAxis(moneyAxis_, Qt::AlignLeft);
        chart_->addAxis(expAxis_, Qt::AlignRight);
        // Each series is attached to the shared time axis and to its own value axis once both are
        // in the chart: money to the left scale, exp to the right, so each line gets a scale
        // fitted to its own values.
        money_->attachAxis(time_);
        money_->attachAxis(moneyAxis_);
        exp_->attachAxis(time_);
        exp_->attachAxis(expAxis_);

        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
        auto* layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        view_->show();
        // Starts with no points: a twenty-minute axis from the current time, and both value axes
        // from 0 to 10.
        setPoints({});
    }

    void setPoints(const std::vector<ChartPoint>& points) override {
        QList<QPointF> money;
        QList<QPointF> exp;
        double top = 0;
        double topExp = 0;
        for (const ChartPoint& point : points) {
            const qreal at = axisTime(point.seconds);
            money.append(QPointF(at, point.money));
            exp.append(QPointF(at, point.exp));
            top = std::max(top, point.money);
            topExp = std::max(topExp, point.exp);
        }
        money_->replace(money);
        exp_->replace(exp);
        // The time range runs from the first point to the last one, so it covers them all only
        // when the points come in time order; with no points it starts at the current time.
        const QDateTime first =
            points.empty() ? QDateTime::currentDateTime()
                           : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(money.first().x()));
        QDateTime last =
            points.empty() ? first
                           : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(money.last().x()));
        // At least twenty minutes wide: the axis's five marks then fall on
        // distinct minutes, and a run's first commands do not stand as one
        // vertical line.
        if (last <= first.addSecs(kShortestSpanSeconds))
            last = first.addSecs(kShortestSpanSeconds);
        // With points at 10:00 and 10:05 the axis runs from 10:00 to 10:20.
        time_->setRange(first, last);
        // A series whose values are all 0 or less, or that has none, gets a 0 to 10 scale;
        // applyNiceNumbers then widens the range to round tick values.
        moneyAxis_->setRange(0, top > 0 ? top : 10);
        moneyAxis_->applyNiceNumbers();
        expAxis_->setRange(0, topExp > 0 ? topExp : 10);
        expAxis_->applyNiceNumbers();
    }

private:
    QChart* chart_;
    QChartView* view_;
    QLineSeries* money_;
    QLineSeries* exp_;
    QDateTimeAxis* time_;
    QValueAxis* moneyAxis_;
    QValueAxis* expAxis_;
};

} // namespace

// Exported under an unmangled name so it can be looked up by symbol. The parent must be a QWidget,
// which gets the chart view in a new layout; the caller owns the returned object.
extern "C" __attribute__((visibility("default"))) EarningsChart*
voxaCreateEarningsChart(void* parent) {
    return new QtEarningsChart(static_cast<QWidget*>(parent));
}
