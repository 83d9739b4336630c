# N trigger spheres (radius 1 m) on a 40-column grid 4 m apart, and 100 kinematic spheres
# (radius 0.5 m) crossing them along +X at 5 m/s, four per grid row, wrapping at the grid's end.
# Each area counts the bodies that enter it.
extends Spatial

const COLUMNS = 40
const SPACING = 4.0
const BODIES = 100
const SPEED = 5.0

var count = 0
var bodies = []
var entered = 0


func build(n):
	count = n
	var rows = int(ceil(float(n) / COLUMNS))
	for i in n:
		var area = Area.new()
		var shape = CollisionShape.new()
		shape.shape = SphereShape.new()
		shape.shape.radius = 1.0
		area.add_child(shape)
		area.translation = Vector3((i % COLUMNS) * SPACING, 0, (i / COLUMNS) * SPACING)
		area.connect("body_entered", self, "_on_entered")
		add_child(area)
	var per_row = int(ceil(float(BODIES) / rows))
	for k in BODIES:
		var body = KinematicBody.new()
		var shape = CollisionShape.new()
		shape.shape = SphereShape.new()
		shape.shape.radius = 0.5
		body.add_child(shape)
		var lane = k % rows
		body.translation = Vector3((k / rows) * (COLUMNS * SPACING / per_row), 0, lane * SPACING)
		add_child(body)
		bodies.append(body)


func _on_entered(_body):
	entered += 1


func _physics_process(delta):
	var span = COLUMNS * SPACING
	for body in bodies:
		var p = body.translation
		p.x += SPEED * delta
		if p.x >= span:
			p.x -= span
		body.translation = p


func check():
	return "entered=%d" % entered
