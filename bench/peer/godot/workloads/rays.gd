# The trigger scene, plus N ray casts a physics frame, each straight down through one of the bodies
# (ray i at body i % 100, from 10 m above it to 10 m below). Rays ignore areas, as ours ignore
# triggers, so every ray hits a body.
extends "res://workloads/triggers.gd"

var rays = 0
var hits = 0


func build(n):
	rays = n
	.build(n)


func _physics_process(delta):
	._physics_process(delta)
	var space = get_world().direct_space_state
	var up = Vector3(0, 10, 0)
	for i in rays:
		var p = bodies[i % BODIES].translation
		if not space.intersect_ray(p + up, p - up).empty():
			hits += 1


func check():
	return "entered=%d hits=%d" % [entered, hits]
